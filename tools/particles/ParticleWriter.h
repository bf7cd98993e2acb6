#pragma once
// Makes ".pfx" particle files from a readable text description (the form is in README.md
// beside this file). The writer writes what it is told, valid or not, so tests can make
// broken files too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The file's bytes. Pictures given as "file:NAME" are read from folder. When recordStarts is
// given it receives the offset at which each record begins, ascending. Throws
// std::runtime_error naming the line of a fault in the description.
std::vector<uint8_t> WriteParticleFile(const std::string& description,
                                       const std::string& folder = ".",
                                       std::vector<size_t>* recordStarts = nullptr);
