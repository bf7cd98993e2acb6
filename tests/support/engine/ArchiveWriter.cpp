/*
 * Builds archive images in memory: ustar entries as 512-byte headers, each followed by a regular
 * file's data padded to 512 bytes, and QRX archives as a header with the version in byte 3,
 * scrambled fixed-size records and member data padded to the format's alignment.
 */
#include "ArchiveWriter.h"

#include "KResourceArchive.h"

#include <cstdio>
#include <cstring>

namespace {
// Writes value as width-1 zero-padded octal digits and leaves the field's last byte untouched, NUL
// in a fresh block; a size of 1000 at width 12 becomes 00000001750.
void putOctal(std::string& block, size_t at, size_t width, unsigned long long value) {
    char field[32];
    snprintf(field, sizeof field, "%0*llo", int(width - 1), value);
    memcpy(&block[at], field, width - 1);
}

// Appends NULs up to the next multiple of unit: 1000 bytes with unit 512 gain 24, and 1024 bytes
// gain none.
void pad(std::string& out, size_t unit) {
    out.append((unit - out.size() % unit) % unit, '\0');
}
} // namespace

std::string makeTar(const std::vector<TarEntry>& entries, bool endBlocks) {
    std::string out;
    for (const TarEntry& e : entries) {
        std::string h(512, '\0');
        memcpy(&h[0], e.name.data(), std::min<size_t>(e.name.size(), 100));
        putOctal(h, 100, 8, 0644);
        putOctal(h, 108, 8, 0);
        putOctal(h, 116, 8, 0);
        // Only regular files record their size and get data blocks; links and folders record 0.
        putOctal(h, 124, 12, e.type == '0' || e.type == '\0' ? e.data.size() : 0);
        putOctal(h, 136, 12, 0);
        h[156] = e.type;
        memcpy(&h[257],
               "ustar\0"
               "00",
               8);
        // The checksum sums the header with its own eight bytes taken as spaces, then goes in as
        // six octal digits with two of those spaces left after them.
        memset(&h[148], ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : h)
            sum += c;
        putOctal(h, 148, 7, sum);
        out += h;
        if (e.type == '0' || e.type == '\0') {
            out += e.data;
            pad(out, 512);
        }
    }
    if (endBlocks)
        out.append(1024, '\0');
    return out;
}

std::string makeQrx(int version, const std::vector<QrxMember>& members) {
    using F = KQRXFormat;
    std::string header(F::kFileHeaderSize, '\0');
    memcpy(&header[0], F::kMagic, sizeof F::kMagic);
    header[3] = char(F::kVersionBase + version);

    // Every record is scrambled, including the closing one, which is all zero before scrambling.
    auto record = [](const std::string& name, size_t size) {
        unsigned char r[F::kRecordSize] = {};
        if (!name.empty() || size) {
            memcpy(r, name.data(), std::min(name.size(), F::kNameWidth));
            char field[F::kSizeWidth + 1];
            snprintf(field, sizeof field, "%011zo", size);
            memcpy(r + F::kSizeField, field, F::kSizeWidth - 1);
        }
        F::scrambleRecord(r);
        return std::string(reinterpret_cast<char*>(r), sizeof r);
    };
    auto data = [&](const std::string& plain) {
        std::string d = plain;
        // Version 1 keeps data plain; the other versions XOR each byte with the member key before
        // padding.
        if (version != 1) {
            for (char& c : d)
                c = char(c ^ F::kMemberKey);
        }
        pad(d, F::kDataAlign);
        return d;
    };

    std::string out = header;
    if (version == 3) {
        // Version 3 lists all records before any data, so the first data offset skips the header
        // and n+1 records, the closing one counted; it is stored low byte first, then scrambled.
        unsigned first = unsigned(F::kFileHeaderSize + (members.size() + 1) * F::kRecordSize);
        unsigned char* b = reinterpret_cast<unsigned char*>(&out[F::kFirstOffsetField]);
        for (int i = 0; i < 4; i++)
            b[i] = (unsigned char)(first >> (8 * i));
        F::scrambleOffset(b);
        for (const QrxMember& m : members)
            out += record(m.name, m.data.size());
        out += record("", 0);
        for (const QrxMember& m : members)
            out += data(m.data);
    } else {
        for (const QrxMember& m : members)
            out += record(m.name, m.data.size()) + data(m.data);
        out += record("", 0);
    }
    return out;
}
