#pragma once

#include <string>

// The files kvclip reads and writes. Failures name the file and give the
// system's reason ("scene.json: cannot read the scene: Is a directory").

// Reads a whole scene file, refusing one larger than kMaxSceneBytes.
bool readSceneFile(const std::string& path, std::string& text, std::string& error);

// Writes text to path, replacing what is there.
bool writePictureFile(const std::string& path, const std::string& text, std::string& error);

constexpr std::size_t kMaxSceneBytes = 256u << 20;
