/*
 * Builds particle files for the kit tests from text descriptions. RichDescription returns one
 * description that uses every kind of record. Write turns a description into file bytes with the
 * particle writer, and Load parses those bytes back with CKitFileData::Read, so a test can write a
 * description, load it and compare fields.
 */
#pragma once
// Particle files for the kit tests, written from descriptions by the particle writer.

#include "CKitFileData.h"
#include "ParticleWriter.h"
#include "TestPictures.h"

#include <string>

// Every kind of record, each with something in it: the file the loader and the writer are
// checked against field by field.
inline std::string RichDescription() {
    // A 1×1 opaque red TGA, embedded as hex twice, so that both a scene bitmap and a shape frame
    // carry real picture bytes.
    const Bytes red = MakeTga32(1, 1, {255, 0, 0, 255});
    return R"(
bitmap id=4 name="sky" picture=)" +
           HexPicture(red) + R"(
bitmap id=9 picture=hex:0102
material values=1,2,3,4,5,6,7,8,9,10,11,12,13,14 {
    texture bitmap=4 values=1,2,3,4,5
    texture bitmap=9 values=6,7,8,9,10
}
material {
    texture slot=2 bitmap=4
}
object id=7 name="box" material=2 transform=1,0,0,5,0,1,0,6,0,0,1,7 {
    vertex 0 0 0
    vertex 1 0.5 -2
    vertex 3 1 0.25
    face 0 1 2
    channel {
        coord 0 1
        coord 0.5 0.5
        face 0 1 1
    }
    channel {
    }
}
object id=8 material=0
mesh id=1 geometry=7 values=4,5,6
mesh id=2 geometry=8
shape id=1 name="spark" values=1,2 bytes=3,4 {
    frame picture=)" +
           HexPicture(red) + R"( values=9,8
}
shape id=3 {
}
emitter name="burst" {
    value mode 1
    value duration 500
    value 13 77
    curve offset_x 0:10 1:20
    curve 15 smooth 0:1:1,2,3,4,5
    curve 18 2:3
    layer shape=1 name="sparks" flags=5 {
        value blend 1
        value 14 3
        color repeat=2 extra=6 0:1,1,1,1 1:1,0.5,0.25,0
        curve rate 0:100
        curve life smooth 0:1.5
        curve 22 0:1
        curve 25 0:2
        curve 34 0:3
        curve 37 0:4
        emitter name="sub" {
            layer {
                curve rate 0:5
            }
        }
        mesh id=1 values=1,1,1
        mesh id=2
    }
    layer shape=99 {
    }
}
emitter name="second" {
}
tail 1 2 3 4 5 6 7 8 9 10 11 12 13
)";
}

inline Bytes Write(const std::string& description, std::vector<size_t>* starts = nullptr) {
    // The folder "." makes any file: picture resolve against the working directory; starts, when
    // given, is handed to the writer unchanged.
    return WriteParticleFile(description, ".", starts);
}

inline ParticleKit::CKitFileData Load(const Bytes& file) {
    // Read takes a pointer and a length, so the vector's bytes are parsed in place.
    return ParticleKit::CKitFileData::Read(file.data(), file.size());
}
