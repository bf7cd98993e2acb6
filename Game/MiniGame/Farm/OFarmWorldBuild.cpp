// The farm world's building of crate complexes and the production queue that feeds the
// conveyor with the products they need.

#include "KRandom.h"
#include "OFarmWorld.h"

namespace {

// A new complex starts just beyond the right edge, its top row at y 66.
constexpr float COMPLEX_X = 810;
constexpr float COMPLEX_Y = 66;

} // namespace

// Clearing first sets the cursor to 0, so by the time of the shuffle the cursor counts the
// products the shadows appended. The shuffle therefore has to come after every crate of the
// layout: crates with 1, 4 and 6 shadows leave the cursor at 11.
void OFarmWorld::CreateBoxComplex(const sBoxComplex* layout) {
    if (!layout)
        return;
    ClearProductionQueue();
    const int complexId = GetUniqueID();
    for (int i = 0; i < layout->count; i++) {
        const sBoxEntry& entry = layout->boxes[i];
        const pos2 origin{COMPLEX_X + float(BOX_CELL * entry.column),
                          COMPLEX_Y + float(BOX_CELL * entry.row)};
        // Copied so that CreateBox can turn a random code 10..12 into the drawn colour, which the
        // shadows then use; the const layout keeps its code.
        int code = entry.code;
        const int crate = CreateBox(code, &origin, unsigned(complexId), layout);
        // A crate that could not be made (-1) gets no shadows and adds nothing to the queue.
        if (crate >= 0)
            CreateBoxShadow(code, origin, unsigned(complexId), crate);
    }
    ShuffleProductionQueue();
}

int OFarmWorld::CreateBox(int& code, const pos2* origin, unsigned complexId,
                          const sBoxComplex* layout) {
    // KRandom::next() % 300 picks the colour; from here on the code is a plain crate code, both
    // for CrateFile and, through the reference, for the caller.
    if (code >= CRATE_ANY_1X1 && code <= CRATE_ANY_3X3)
        code = CrateColourOf(code, KRandom::next() % 300);
    const char* file = CrateFile(code);
    if (!file || !origin)
        return -1;
    OMiniGameBoxBG* crate = CreateStandardBox(file, {origin->x, origin->y, 0});
    if (!crate)
        return -1;
    crate->BoxState = BOX_EMPTY;
    crate->TravelState = TRAVEL_MOVING_IN;
    ComplexIdOf(crate) = int(complexId);
    // Owner -1 marks a crate. CreateBoxShadow refuses any handle whose owner is not -1, and
    // IsBoxFull never counts the crate among its shadows.
    OwnerOf(crate) = -1;
    ComplexWidthOf(crate) = layout ? layout->width : 0;
    ComplexHeightOf(crate) = layout ? layout->height : 0;
    return crate->id;
}

bool OFarmWorld::CreateBoxShadow(int code, pos2 origin, unsigned complexId, int crateHandle) {
    OMiniGameBoxBG* crate = Box(crateHandle);
    if (!crate || OwnerOf(crate) != -1 || !CrateFile(code))
        return false;
    const int family = CrateFamily(code);
    const int id = int(complexId);
    auto shadow = [&](int size, int column, int row) {
        CreateShadow(DrawProduct(family, size), id, origin, crateHandle, column, row);
    };
    switch (CrateSize(code)) {
    case 1:
        shadow(1, 0, 0);
        break;
    case 2:
        // Values 500..999 of the 1000 pick the single large shadow, so each arrangement is chosen
        // half of the time.
        if (KRandom::next() % 1000 > 499) {
            shadow(2, 0, 0);
        } else {
            shadow(1, 0, 0);
            shadow(1, 1, 0);
            shadow(1, 0, 1);
            shadow(1, 1, 1);
        }
        break;
    // Any size other than 1 or 2 is treated as 3. It gets either one 3-cell shadow, or a 2-cell
    // shadow at the top left with five 1-cell shadows filling the rest of the 3x3; both cover nine
    // cells.
    default:
        if (KRandom::next() % 1000 > 499) {
            shadow(3, 0, 0);
        } else {
            shadow(2, 0, 0);
            shadow(1, 2, 0);
            shadow(1, 2, 1);
            shadow(1, 0, 2);
            shadow(1, 1, 2);
            shadow(1, 2, 2);
        }
        break;
    }
    return true;
}

void OFarmWorld::CreateShadow(int product, int complexId, pos2 origin, int crateHandle, int column,
                              int row) {
    // A product out of range makes no shadow and no queue entry, so the queue stays in step with
    // the shadows.
    if (product < 0 || product >= PRODUCT_COUNT)
        return;
    OMiniGameBoxBG* shadow = CreateStandardBox(ShadowProductionName[size_t(product)].c_str(), {});
    if (!shadow)
        return;
    AddProductionQueue(product);
    // The shadow is placed after creation, at the cell corner plus the prototype's pivot;
    // GetNearestBoxIdx subtracts the pivot again to find the shadow's top left.
    const pos2 pivot = shadow->proto->Pivot;
    shadow->SetPos({origin.x + float(BOX_CELL * column) + pivot.x,
                    origin.y + float(BOX_CELL * row) + pivot.y});
    shadow->BoxState = BOX_SHADOW_OPEN;
    shadow->TravelState = TRAVEL_MOVING_IN;
    ComplexIdOf(shadow) = complexId;
    OwnerOf(shadow) = crateHandle;
    // The complex's size as its crate knows it, so that a shadow leading the complex stops it
    // in the middle all the same.
    if (OMiniGameBoxBG* crate = Box(crateHandle)) {
        ComplexWidthOf(shadow) = ComplexWidthOf(crate);
        ComplexHeightOf(shadow) = ComplexHeightOf(crate);
    }
}

void OFarmWorld::ClearProductionQueue() {
    queue.fill(-1);
    cursor = 0;
}

void OFarmWorld::AddProductionQueue(int product) {
    // Writes at the cursor, then advances; after n appends to a cleared queue the cursor is n, and
    // it wraps to 0 at 250.
    queue[size_t(cursor)] = product;
    if (++cursor >= QUEUE_SIZE)
        cursor = 0;
}

int OFarmWorld::GetNextProductionQueue() {
    // Advances before reading, so after the shuffle's cursor 0 the first product is entry 1. From
    // 249 the cursor wraps, and entry 0 comes next.
    if (++cursor >= QUEUE_SIZE || cursor < 0)
        cursor = 0;
    return queue[size_t(cursor)];
}

void OFarmWorld::ShuffleProductionQueue() {
    const int n = cursor;
    cursor = 0;
    if (n < 1)
        return; // no product was needed: the queue stays empty
    std::array<int, QUEUE_SIZE> shuffled;
    for (int& entry : shuffled)
        entry = queue[size_t(KRandom::next() % n)];
    // The products the complex needs, in the order of their shadows, come from entry 7 on.
    for (int i = 0; i < n && 7 + i < QUEUE_SIZE; i++)
        shuffled[size_t(7 + i)] = queue[size_t(i)];
    queue = shuffled;
}

void OFarmWorld::CreateProduction(const char*) {
    bool room = true;
    EachProduct([&room](OMiniGameBG* product) {
        // Dragged products do not block the belt's entry.
        if (!product->Dragged && RightOf(product) > 805)
            room = false;
    });
    if (!room)
        return;
    // The cursor advances even on an empty entry, so the next call reads the entry after it.
    const int product = GetNextProductionQueue();
    if (product < 0 || product >= PRODUCT_COUNT)
        return; // an empty entry brings nothing
    CreateStandardBG(ProductionName[size_t(product)].c_str(), {});
}
