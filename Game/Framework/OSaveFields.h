#pragma once
// A block of "mission.save" described once for both directions: a function template over its
// archive, an OSaveReader or an OSaveWriter, that lists the block's values in file order with
// the reader's limits (`ar.Int(self.count, 0, 40)`, `ar.Flag(self.shown)`, ...) and is
// instantiated with `const` self for writing. Writing, each call writes its value; reading, each
// reads one back with its checks, and the block stops at the first that fails. What reading
// alone does (a value read into a local and checked, an effect started again) stands under
// `if constexpr (Archive::reading)`. The helpers below are the shapes the blocks share.

#include "OProfile.h"
#include "OSaveReader.h"
#include "OSaveWriter.h"

#include <map>
#include <utility>
#include <vector>

// Flags given by pointer (a std::array of them), in file order.
template <typename Archive, typename Flags> bool FlagList(Archive& ar, const Flags& flags) {
    for (auto* flag : flags)
        if (!ar.Flag(*flag))
            return false;
    return true;
}

// A count that the reader checks against the bytes left in the file (OSaveReader::Count).
constexpr int32_t ANY_COUNT = -1;

// A list: the number of its entries (at most `most`, or ANY_COUNT), then each entry's values,
// listed by fields(archive, entry). Reading, each entry is read whole before it joins the list
// (appended, or in a map replacing the entry of its key); the list keeps what it held before.
template <typename List, typename Fields>
bool Entries(OSaveWriter& out, const List& list, int32_t /*most*/, Fields fields) {
    if (!out.Count(int32_t(list.size())))
        return false;
    for (const auto& entry : list)
        if (!fields(out, entry))
            return false;
    return true;
}

namespace SaveFields {
template <typename List> struct sEntry {
    using type = typename List::value_type;
    static void Add(List& list, type&& entry) { list.push_back(std::move(entry)); }
};
template <typename K, typename V> struct sEntry<std::map<K, V>> {
    using type = std::pair<K, V>;
    static void Add(std::map<K, V>& map, type&& entry) {
        map[entry.first] = std::move(entry.second);
    }
};
} // namespace SaveFields

template <typename List, typename Fields>
bool Entries(OSaveReader& in, List& list, int32_t most, Fields fields) {
    int32_t count = 0;
    if (!(most == ANY_COUNT ? in.Count(count) : in.Int(count, 0, most)))
        return false;
    using Entry = SaveFields::sEntry<List>;
    for (int32_t i = 0; i < count; i++) {
        typename Entry::type entry{};
        if (!fields(in, entry))
            return false;
        Entry::Add(list, std::move(entry));
    }
    return true;
}

// A part with a section of its own, written by its SaveMissionDuring (FILE*) and read by its
// LoadMissionDuring (FILE*), which reports a failure in the profile's LoadError. Reading, the
// flag keeps a failure from before; the part's own answers.
template <typename Part> bool Section(OSaveWriter& out, Part& part) {
    // The lines before the section reach the file before the part's own writer writes there.
    if (!out.Flush())
        return false;
    part.SaveMissionDuring(out.File());
    return out.ok();
}
template <typename Part> bool Section(OSaveReader& in, Part& part) {
    if (!in.ok())
        return false;
    const bool failedBefore = gProfile.LoadError;
    gProfile.LoadError = false;
    part.LoadMissionDuring(in.File());
    const bool failed = gProfile.LoadError;
    gProfile.LoadError = failedBefore || failed;
    return in.Check(!failed);
}

// A record whose block is its two members SaveMissionDuring (OSaveWriter&) const and
// LoadMissionDuring (OSaveReader&).
template <typename Record> bool RecordFields(OSaveWriter& out, const Record& record) {
    return record.SaveMissionDuring(out);
}
template <typename Record> bool RecordFields(OSaveReader& in, Record& record) {
    return record.LoadMissionDuring(in);
}
