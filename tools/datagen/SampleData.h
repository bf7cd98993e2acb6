#pragma once
// Makes the game's sample data from declarative tables: one table per area
// (tools/datagen/tables/<area>.tbl), each row one file or one piece of a file.
//
// Rows (paths are relative to the output folder and start with "data/" or "splash/"):
//   palette NAME=#rrggbb ...                 colours of this area's pictures
//   picture PATH.jpg|PATH.png <picture>      a picture of its own (fields in Picture.h)
//   sprite FOLDER NAME <picture> [ingame=X,Y] a sprite of a model folder ("data/models/..."):
//                                            all sprites of a folder go on one sheet
//                                            "data/spritefonts/<folder below models, / as _,
//                                            small letters>.png" with FOLDER/_glyphs.ini
//   animation FOLDER MODEL STATE frames=N size=WxH pivot=X,Y fill=COLOUR
//                                            a person's animation in a model folder: eight
//                                            strips "MODEL_STATE_000" to "_315" of N figures
//                                            (each facing its angle) on the folder's sheet,
//                                            their pivots in FOLDER/_pivots.ini and N in
//                                            FOLDER/_numframes.ini
//   ini PATH Section.Key=Value ...           keys of an INI file
//   proto PATH.ent CLASS Section.Key=Value ... an entity prototype: [Base] Class=CLASS and
//                                            the keys; listed in "data/entities/entities.dat"
//                                            in table order
//   text PATH.xml LOCALE ID TEXT             one localised text
//   sound PATH.wav|PATH.ogg notes=HZ,HZ,... ms=N [volume=1..100]  a generated tone
//   copy PATH SOURCE... [NAME=VALUE ...]     a file copied from the system (fonts, licences),
//                                            or with a relative SOURCE from the tables' folder
//                                            (mission scripts); several sources one after the
//                                            other. In the sources ${NAME} stands for VALUE; a
//                                            VALUE merchant:N stands for the Lua table of what
//                                            merchant N (1 to 5) charges by
//                                            "data/missions/merchant.ini" as the tables write
//                                            it (MerchantTable.h); with no such file every key
//                                            reads as 0, as the game reads a missing file
//   blockmap PATH.dat blocked=ROWS           a walkability map: 30 rows of 40 cells written
//                                            as 1200 characters without line breaks, '1' in
//                                            the rows listed (FROM-TO or ROW, comma between),
//                                            '0' elsewhere
//   frames FOLDER COUNT <picture>            the sprites "0000" to COUNT - 1 of a model folder,
//                                            each labelled with its number unless label= is set
//   particle PATH.pfx DESCRIPTION [NAME=VALUE ...]
//                                            a particle file made from a description (the form
//                                            of tools/particles/README.md), a file below the
//                                            tables' folder, in which ${NAME} stands for VALUE;
//                                            a VALUE glyph:TEXT stands for the hexadecimal bytes
//                                            of a TGA picture of TEXT in the bitmap font, white
//                                            outlined in black on clear (a particle's shape)
//   effect GAME TYPE PARTICLE [at=X,Y] [end=X,Y] [ctrl1=X,Y] [ctrl2=X,Y] [speed=N]
//                                            the next section ("0000", "0001" ...) of
//                                            "data/minigame/GAME/effect.ini": TYPE Normal,
//                                            Spline, Dynamic or DynamicSpline; the curve's
//                                            fields only for the last two; speed in thousandths
//   level PATH.dat ROW1 ... ROW7 [skip=1] [offset=X,Y]
//                                            the next layer (of ten, bottom first) of a saw-mill
//                                            level: seven rows of eight cells, '.' empty, 1 to 9
//                                            or A (10) a stone type; layers left out are
//                                            skipped and empty
// Rows of several tables may add to the same INI or texts file; any other path may be
// written once. The tables of the folder make the game's data; tables in its "tests/" folder
// are subsets for tests, made only when asked for by name. Everything is checked before anything is
// written, and the same tables always give the same bytes.

#include <string>
#include <vector>

// The tables of the source tree.
std::string sampleDataTablesDir();

struct SampleDataOptions {
    std::string outDir; // receives data/ and splash/
    std::string tablesDir = sampleDataTablesDir();
    std::vector<std::string> areas; // table names without ".tbl" (also of "tests/"); empty: all
                                    // of the game's
    bool nullSheets = false;        // sprites name the sheet "NULL" and no sheet is written
};

// Writes the data; on failure returns false with the first fault (table and line) in error.
bool generateSampleData(const SampleDataOptions& options, std::string& error);
