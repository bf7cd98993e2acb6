#pragma once
// The rules of the profile list's names and folders, apart from its files and its menu: pure
// functions over names and folder numbers.
//
// A name is stored, compared and shown without the blanks (spaces and tabs) at its ends, so
// "Bob" and "Bob " are one name; two names read alike when they are the same so, letter case
// aside (ASCII). Every profile has a folder of its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// name without the spaces and tabs at its ends; empty for a name of blanks only.
std::string TrimmedProfileName(std::string_view name);
// Whether a and b read alike: equal once trimmed, without regard to letter case.
bool SameProfileName(std::string_view a, std::string_view b);
// The places in names of those that read alike a name before them, or are blank: the ones that
// need a name of their own.
std::vector<size_t> ProfileNamesAlike(const std::vector<std::string>& names);
// The places in dirNums of the folder numbers a number before them repeats: the entries that
// need a folder of their own. The first entry to name a folder keeps it.
std::vector<size_t> SharedProfileFolders(const std::vector<int>& dirNums);
// base, or else base followed by "-2", "-3" ... : the first that reads alike none of names.
std::string DistinctProfileName(const std::string& base, const std::vector<std::string>& names);
// The folder number a profile folder's name (or a number in the list's memory of them) gives:
// one to nine decimal digits, so that it always fits an int; nothing for any other name.
std::optional<int> ProfileFolderNumber(std::string_view name);
