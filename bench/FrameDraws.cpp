/*
 * Records the draw calls of headless pictures and rebuilds them as quads, writes a frame as text
 * and reads it back, and replays it through OpenGL pictures. StartRecording sets Tap as the
 * pictures' draw tap. Tap keeps a PictureState for each picture, folding state calls into it and
 * sending every other call to Convert. Convert turns the call into FrameQuads in the recorded
 * frame, or has it counted in notReplayed. The frame is global while recording, so only one
 * recording can run at a time.
 */
#include "FrameDraws.h"

#include "KGraphicGL.h"
#include "KGraphicHeadless.h"
#include "KPictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace bench {
namespace {

// The eKBlend factors that the quads carry (FrameQuad's defaults are 4 and 5).
constexpr int BLEND_SRC_ALPHA = 4;
constexpr int BLEND_ONE_MINUS_SRC_ALPHA = 5;
constexpr int BLEND_ONE = 1;

// What a picture's earlier calls have set: its blit colour, blend factors and filtering.
struct PictureState {
    // The picture's place in the frame's pictures, set on its first drawing call; -1 until then.
    int index = -1;
    // Without a set blit colour a tinted quad is white, keeping only its own alpha.
    bool colourSet = false;
    float colour[4] = {1, 1, 1, 1};
    int blendSource = BLEND_SRC_ALPHA;
    int blendDestination = BLEND_ONE_MINUS_SRC_ALPHA;
    bool linear = true;

    // Unknown calls and calls with the wrong argument count leave the state as it was.
    void Apply(const KDrawCall& call) {
        const std::vector<float>& a = call.args;
        if (call.op == "setBlitColor" && a.size() == 4) {
            colourSet = true;
            for (int i = 0; i < 4; i++)
                colour[i] = std::fmin(1.0f, std::fmax(0.0f, a[size_t(i)]));
        } else if (call.op == "setBlend" && a.size() == 2) {
            // A factor outside 0..8 falls back to normal alpha for the source and to one
            // (additive) for the destination.
            blendSource = a[0] >= 0 && a[0] <= 8 ? int(a[0]) : BLEND_SRC_ALPHA;
            blendDestination = a[1] >= 0 && a[1] <= 8 ? int(a[1]) : BLEND_ONE;
        } else if (call.op == "setAlphaMode" && a.size() == 1) {
            blendSource = BLEND_SRC_ALPHA;
            // A non-zero mode gives normal alpha blending; zero gives additive blending (source
            // alpha, one).
            blendDestination = a[0] != 0 ? BLEND_ONE_MINUS_SRC_ALPHA : BLEND_ONE;
        } else if (call.op == "setTextureQuality" && a.size() == 1) {
            linear = a[0] != 0;
        }
    }
};

// Both are set only between StartRecording and StopRecording; the states are keyed by picture
// address and live for one recording.
RecordedFrame* gFrame = nullptr;
std::map<const KGraphicHeadless*, PictureState> gStates;

// Calls that draw nothing.
const std::set<std::string> STATE_CALLS = {"setBlitColor",      "setBlend",    "setAlphaMode",
                                           "setTextureQuality", "setColorKey", "allowTextureWrap",
                                           "beginBatching",     "endBatching", "pollArray",
                                           "selectTexture",     "forgetArray"};

// A rectangle blit: source rectangle, destination corner, angle in degrees, zoom, alpha, flips,
// offset of the pivot from the centre, and whether angle and zoom apply at all.
struct Rect {
    float sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha;
    bool flipX, flipY;
    float cx, cy;
    bool transform;
};

// Turns (x, y) about nothing by angle degrees, counter-clockwise on a y-down screen, and zooms.
void Turn(float angle, float zoom, float& x, float& y) {
    // With angle 90 and zoom 1: cs = 0 and sn = 1, so (1, 0) becomes (0, -1), which is upward on
    // the screen.
    const double turn = double(angle) * M_PI / 180.0;
    const float cs = float(std::cos(turn)) * zoom, sn = float(std::sin(turn)) * zoom;
    const float tx = cs * x + sn * y, ty = -sn * x + cs * y;
    x = tx;
    y = ty;
}

void SetSource(FrameQuad& q, float sx1, float sy1, float sx2, float sy2, bool flipX, bool flipY) {
    // A flip swaps the two source edges on its axis, so the texture is mirrored while the corners
    // stay put.
    const float u1 = flipX ? sx2 : sx1, u2 = flipX ? sx1 : sx2;
    const float v1 = flipY ? sy2 : sy1, v2 = flipY ? sy1 : sy2;
    // Corner order is top-left, bottom-left, bottom-right, top-right, the same order RectQuad uses
    // for the destination.
    const float s[4][2] = {{u1, v1}, {u1, v2}, {u2, v2}, {u2, v1}};
    std::copy(&s[0][0], &s[0][0] + 8, &q.source[0][0]);
}

FrameQuad RectQuad(const Rect& r) {
    FrameQuad q;
    SetSource(q, r.sx1, r.sy1, r.sx2, r.sy2, r.flipX, r.flipY);
    const float w = r.sx2 - r.sx1, h = r.sy2 - r.sy1;
    // The pivot is the rectangle's centre moved by (cx, cy). Example: source 64 × 32 with cx = cy
    // = 0 gives a pivot of (32, 16) and local corners (-32, -16) … (32, -16). Untransformed, these
    // land on dx..dx+64 and dy..dy+32.
    const float px = r.cx + w / 2, py = r.cy + h / 2;
    const float local[4][2] = {{-px, -py}, {-px, h - py}, {w - px, h - py}, {w - px, -py}};
    for (int i = 0; i < 4; i++) {
        float x = local[i][0], y = local[i][1];
        if (r.transform)
            Turn(r.angle, r.zoom, x, y);
        q.corner[i][0] = r.dx + px + x;
        q.corner[i][1] = r.dy + py + y;
    }
    return q;
}

void Tinted(FrameQuad& q, const PictureState& state, float alpha) {
    for (int i = 0; i < 4; i++)
        q.colour[i] = state.colourSet ? state.colour[i] : 1;
    // The call's alpha scales the blit colour's alpha, so with a colour alpha of 0.5 and a call
    // alpha of 0.5 the quad gets 0.25.
    q.colour[3] *= alpha;
    q.blendSource = state.blendSource;
    q.blendDestination = state.blendDestination;
}

// The quads of one call; false for a call of a kind the replay does not draw.
bool Convert(const KDrawCall& call, const PictureState& state, std::vector<FrameQuad>& out) {
    const std::string& op = call.op;
    const std::vector<float>& a = call.args;
    // Matches only when op is one of the names and the argument count is exactly count, so an odd
    // count falls through to the unreplayed case.
    auto is = [&](std::initializer_list<const char*> names, size_t count) {
        for (const char* name : names)
            if (op == name)
                return a.size() == count;
        return false;
    };
    if (is({"blitRect", "blitRectF", "blitAlphaRect", "blitAlphaRectF"}, 8)) {
        const bool alpha = op.find("Alpha") != std::string::npos;
        FrameQuad q = RectQuad(
            {a[0], a[1], a[2], a[3], a[4], a[5], 0, 1, 1, a[6] != 0, a[7] != 0, 0, 0, false});
        q.picture = state.index;
        if (alpha)
            Tinted(q, state, 1);
        else
            q.blendSource = q.blendDestination = -1;
        out.push_back(q);
        return true;
    }
    if (is({"blitRectFx", "blitRectFxF", "blitSplicedRectFx", "blitSplicedRectFxF"}, 12)) {
        // A zoom of zero or below draws nothing, yet the call counts as replayed rather than
        // skipped.
        if (a[7] <= 0)
            return true;
        FrameQuad q = RectQuad({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 1, a[8] != 0,
                                a[9] != 0, a[10], a[11], true});
        q.picture = state.index;
        q.blendSource = q.blendDestination = -1;
        out.push_back(q);
        return true;
    }
    if (is({"blitAlphaRectFx", "blitAlphaRectFxF", "blitSplicedAlphaRectFx",
            "blitSplicedAlphaRectFxF"},
           13)) {
        if (a[7] <= 0 || a[8] <= 0)
            return true;
        FrameQuad q = RectQuad({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9] != 0,
                                a[10] != 0, a[11], a[12], a[6] != 0 || a[7] != 1});
        q.picture = state.index;
        Tinted(q, state, a[8]);
        out.push_back(q);
        return true;
    }
    if (is({"stretchAlphaRect"}, 12)) {
        FrameQuad q;
        q.picture = state.index;
        SetSource(q, a[0], a[1], a[2], a[3], a[10] != 0, a[11] != 0);
        const float cx = (a[4] + a[6]) / 2, cy = (a[5] + a[7]) / 2;
        const float c[4][2] = {{a[4], a[5]}, {a[4], a[7]}, {a[6], a[7]}, {a[6], a[5]}};
        for (int i = 0; i < 4; i++) {
            float x = c[i][0] - cx, y = c[i][1] - cy;
            Turn(a[9], 1, x, y);
            q.corner[i][0] = cx + x;
            q.corner[i][1] = cy + y;
        }
        const float alpha = a[8];
        // With no blit colour set, a negative alpha (or exactly 1) gives full alpha; with a colour
        // set, the alpha is passed through unchanged.
        Tinted(q, state, state.colourSet ? alpha : (alpha >= 0 && alpha != 1 ? alpha : 1));
        out.push_back(q);
        return true;
    }
    if (is({"blitArbitraryQuad", "blitBatchedArbitraryQuad"}, 16)) {
        FrameQuad q;
        q.picture = state.index;
        for (int i = 0; i < 4; i++) {
            // The first eight arguments are the four source corners and the next eight the four
            // destination corners.
            q.source[i][0] = a[size_t(2 * i)];
            q.source[i][1] = a[size_t(2 * i + 1)];
            q.corner[i][0] = a[size_t(8 + 2 * i)];
            q.corner[i][1] = a[size_t(9 + 2 * i)];
        }
        Tinted(q, state, 1);
        out.push_back(q);
        return true;
    }
    if (is({"blitBatchedFxF"}, 10)) {
        if (a[6] <= 0 || a[7] <= 0)
            return true;
        FrameQuad q = RectQuad(
            {a[0], a[1], a[2], a[3], a[4], a[5], 0, a[6], a[7], false, false, a[8], a[9], true});
        q.picture = state.index;
        Tinted(q, state, a[7]);
        out.push_back(q);
        return true;
    }
    if (is({"drawRect"}, 8) || is({"drawArbitraryQuad"}, 12)) {
        FrameQuad q;
        // The colour is the last four arguments for both kinds: after x1 y1 x2 y2 for drawRect,
        // and after the eight corner coordinates for drawArbitraryQuad.
        const float* c = &a[a.size() - 4];
        const float corners[4][2] = {{a[0], a[1]}, {a[0], a[3]}, {a[2], a[3]}, {a[2], a[1]}};
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 2; k++)
                q.corner[i][k] = op == "drawRect" ? corners[i][k] : a[size_t(2 * i + k)];
        std::copy(c, c + 4, q.colour);
        // A fully opaque plain quad needs no blending; any other alpha keeps the default normal
        // blend.
        if (c[3] == 1)
            q.blendSource = q.blendDestination = -1;
        out.push_back(q);
        return true;
    }
    return false;
}

void Tap(const KGraphicHeadless& picture, const KDrawCall& call) {
    auto found = gStates.find(&picture);
    if (found == gStates.end()) {
        // A picture first seen in this frame: its state from its earlier calls.
        PictureState state;
        const std::vector<KDrawCall>& calls = picture.drawCalls();
        // Replays every recorded call but the last, so the state reflects what was set before this
        // frame's recording began.
        for (size_t i = 0; i + 1 < calls.size(); i++)
            state.Apply(calls[i]);
        found = gStates.emplace(&picture, state).first;
    }
    PictureState& state = found->second;
    // State calls only update the state, including the ones Apply ignores (such as setColorKey);
    // they are never counted in notReplayed.
    if (STATE_CALLS.count(call.op)) {
        state.Apply(call);
        return;
    }
    if (state.index < 0) {
        KGraphicHeadless& p = const_cast<KGraphicHeadless&>(picture);
        // The picture enters the frame on its first drawing call, with the filtering it has at
        // that moment; later changes to the texture quality do not reach FramePicture.
        state.index = int(gFrame->pictures.size());
        gFrame->pictures.push_back(
            {picture.sourcePath(), int(p.getWidth()), int(p.getHeight()), state.linear});
    }
    if (!Convert(call, state, gFrame->quads))
        gFrame->notReplayed[call.op]++;
}

} // namespace

void StartRecording(RecordedFrame& frame) {
    gFrame = &frame;
    gStates.clear();
    KGraphicHeadless::drawTap = &Tap;
}

void StopRecording() {
    KGraphicHeadless::drawTap = nullptr;
    gFrame = nullptr;
    gStates.clear();
}

std::string FrameToText(const RecordedFrame& frame) {
    std::ostringstream out;
    for (const FramePicture& p : frame.pictures)
        out << "picture " << p.width << ' ' << p.height << ' ' << p.linear << ' '
            << (p.path.empty() ? "-" : p.path) << '\n';
    for (const FrameQuad& q : frame.quads) {
        out << "quad " << q.picture;
        for (int i = 0; i < 4; i++)
            out << ' ' << q.source[i][0] << ' ' << q.source[i][1];
        for (int i = 0; i < 4; i++)
            out << ' ' << q.corner[i][0] << ' ' << q.corner[i][1];
        for (const float v : q.colour)
            out << ' ' << v;
        out << ' ' << q.blendSource << ' ' << q.blendDestination << '\n';
    }
    for (const auto& [op, count] : frame.notReplayed)
        out << "skipped " << count << ' ' << op << '\n';
    return out.str();
}

bool FrameFromText(const std::string& text, RecordedFrame& frame) {
    std::istringstream in(text);
    std::string kind;
    while (in >> kind) {
        if (kind == "picture") {
            FramePicture p;
            in >> p.width >> p.height >> p.linear >> std::ws;
            std::getline(in, p.path);
            if (p.path == "-")
                p.path.clear();
            // A picture without a size is replayed as one pixel.
            if (p.width < 0 || p.height < 0 ||
                !KPictureDecoder::sizeAllowed(std::max(p.width, 1), std::max(p.height, 1)))
                return false;
            frame.pictures.push_back(p);
        } else if (kind == "quad") {
            FrameQuad q;
            in >> q.picture;
            for (int i = 0; i < 4; i++)
                in >> q.source[i][0] >> q.source[i][1];
            for (int i = 0; i < 4; i++)
                in >> q.corner[i][0] >> q.corner[i][1];
            for (float& v : q.colour)
                in >> v;
            in >> q.blendSource >> q.blendDestination;
            // A quad may name only a picture listed above it in the text, or -1 for plain colour;
            // FrameToText writes every picture before any quad.
            if (q.picture < -1 || q.picture >= int(frame.pictures.size()))
                return false;
            frame.quads.push_back(q);
        } else if (kind == "skipped") {
            int count = 0;
            std::string op;
            in >> count >> op;
            frame.notReplayed[op] = count;
        } else {
            return false;
        }
        // A record whose numbers are missing or do not parse leaves the stream failed, which
        // rejects the whole text.
        if (!in)
            return false;
    }
    return true;
}

void DrawThroughPictures(const RecordedFrame& frame,
                         const std::vector<std::unique_ptr<KGraphicGL>>& pictures, bool oneByOne) {
    // Serves every quad with no picture; pictures must hold one entry for each picture index the
    // quads use.
    KGraphicGL plain;
    for (const FrameQuad& q : frame.quads) {
        KGraphicGL& g = q.picture < 0 ? plain : *pictures[size_t(q.picture)];
        if (q.blendSource < 0)
            g.setBlend(K_BLEND_ONE, K_BLEND_ZERO);
        else
            g.setBlend(eKBlend(q.blendSource), eKBlend(q.blendDestination));
        const float(*c)[2] = q.corner;
        if (q.picture < 0) {
            g.drawArbitraryQuad(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0],
                                c[3][1], q.colour[0], q.colour[1], q.colour[2], q.colour[3]);
        } else {
            const float(*s)[2] = q.source;
            g.setBlitColor(q.colour[0], q.colour[1], q.colour[2], q.colour[3]);
            g.blitArbitraryQuad(s[0][0], s[0][1], s[1][0], s[1][1], s[2][0], s[2][1], s[3][0],
                                s[3][1], c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1],
                                c[3][0], c[3][1]);
        }
        // Drawing each quad on its own breaks batching, which lets a bench compare queued drawing
        // with unqueued drawing.
        if (oneByOne)
            KGraphicGL::flushQueue();
    }
    // The final flush draws whatever is still queued, whether or not oneByOne is set.
    KGraphicGL::flushQueue();
}

} // namespace bench
