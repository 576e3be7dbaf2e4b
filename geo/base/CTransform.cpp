#include "geo/base/CTransform.h"

#include "geo/base/GeoStatus.h"

CTransform::~CTransform() = default;

int CTransform::Affine() const { return 0; }

long CTransform::ApplyToVector(const C3Point&, C3Point&) const { return GEO_NOT_SUPPORTED; }
