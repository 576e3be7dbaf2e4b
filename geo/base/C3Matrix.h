#pragma once

#include "geo/base/CMatrix.h"
#include "geo/base/KvExport.h"

// A CMatrix that is always 3 by 3. The nine values are not initialised. If
// the nine doubles cannot be allocated the matrix is 0 by 0 (see CMatrix).
class KV_API C3Matrix : public CMatrix {
  public:
    C3Matrix();
    C3Matrix(const C3Matrix& other);
    ~C3Matrix() override;
    C3Matrix& operator=(const C3Matrix& other);
};
