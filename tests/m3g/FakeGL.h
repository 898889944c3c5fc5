/*
 * Stands in for OpenGL by storing what each call sets, without drawing anything. Calls that work
 * on a texture unit go through unit(), which follows activeTexture, and those that change a
 * texture object go through boundTexture(), which follows that unit's binding. Draw calls pass
 * through record(), which copies the current state into draws, so a test can look at each draw
 * after the state has moved on. state() writes much of the current state as text for comparing two
 * moments.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "m3g/GLApi.h"

namespace m3gtest {

// Keeps the OpenGL state the engine's calls would leave, per texture unit
// and per texture object where OpenGL keeps it so.
class FakeGL final : public m3g::GLApi {
  public:
    // One mipmap level as texImage2D last gave it; the pixels are a copy, so the caller's buffer
    // may go away afterwards.
    struct Level {
        int32_t internalFormat = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
        std::vector<uint8_t> pixels;
    };
    struct TextureObject {
        std::map<int32_t, Level> levels;
        std::map<int32_t, int32_t> params;
        // Counts texImage2D calls, not levels: uploading levels 0 and 1 and then level 0 again
        // leaves two levels and 3 uploads.
        int32_t uploads = 0;
    };
    struct Unit {
        bool texturing = false;
        int32_t bound = 0;
        // All zeros until a matrix is loaded, not the identity that GL starts with.
        std::array<float, 16> textureMatrix{};
        std::map<int32_t, int32_t> envi;
        std::vector<float> envColor;
    };

    // A capability has an entry only once it was enabled or disabled. TEXTURE_2D is kept in
    // Unit::texturing instead, so asking isOn or isSet about it gives false.
    std::map<int32_t, bool> caps;
    int32_t depthFuncValue = 0;
    bool depthMaskValue = false;
    std::array<bool, 4> colorMaskValue{};
    int32_t alphaFuncValue = 0;
    // Stays at -1 until the first alphaFunc call; blend and offset start at -1 in the same way.
    float alphaRef = -1;
    std::pair<int32_t, int32_t> blend{-1, -1};
    std::pair<float, float> offset{-1, -1};
    std::map<int32_t, int32_t> polygonModes;
    int32_t cullFaceValue = 0;
    std::map<int32_t, int32_t> lightModel;
    int32_t shadeModelValue = 0;
    int32_t frontFaceValue = 0;
    std::map<int32_t, int32_t> hints;
    std::map<std::pair<int32_t, int32_t>, std::vector<float>> material;
    std::pair<int32_t, int32_t> colorMaterialValue{0, 0};
    std::map<int32_t, std::vector<float>> fog;
    // Per (light, parameter).
    std::map<std::pair<int32_t, int32_t>, std::vector<float>> lights;
    int32_t activeUnit = 0;
    int32_t matrixModeValue = MODELVIEW;
    std::array<float, 16> projectionMatrix{};
    std::array<Unit, 2> units;
    std::map<int32_t, TextureObject> textures;
    // Also the last name handed out. It only counts up, so a deleted name is not given out again.
    int32_t namesMade = 0;
    // Names made and not deleted, and every delete.
    std::set<int32_t> live;
    // In call order and with repeats: deleting name 3 twice leaves two entries.
    std::vector<int32_t> deletedNames;

    // False both for a capability switched off and for one that was not touched; isSet tells these
    // two apart.
    bool isOn(int32_t cap) const {
        const auto it = caps.find(cap);
        return it != caps.end() && it->second;
    }
    bool isSet(int32_t cap) const { return caps.count(cap) != 0; }
    // Throws std::out_of_range for a unit other than 0 or 1. activeTexture itself does not check,
    // so a wrong unit shows at the next call that uses one.
    Unit& unit() { return units.at(static_cast<size_t>(activeUnit)); }
    // Makes the object on first use. With nothing bound this is the entry for name 0, as GL has a
    // default texture under that name.
    TextureObject& boundTexture() { return textures[unit().bound]; }

    void enable(int32_t cap) override { setCap(cap, true); }
    void disable(int32_t cap) override { setCap(cap, false); }
    void depthFunc(int32_t func) override { depthFuncValue = func; }
    void depthMask(bool flag) override { depthMaskValue = flag; }
    void colorMask(bool r, bool g, bool b, bool a) override { colorMaskValue = {r, g, b, a}; }
    void alphaFunc(int32_t func, float ref) override {
        alphaFuncValue = func;
        alphaRef = ref;
    }
    void blendFunc(int32_t src, int32_t dst) override { blend = {src, dst}; }
    void polygonOffset(float factor, float units_) override { offset = {factor, units_}; }
    void polygonMode(int32_t face, int32_t mode) override { polygonModes[face] = mode; }
    void cullFace(int32_t mode) override { cullFaceValue = mode; }
    void lightModeli(int32_t pname, int32_t param) override { lightModel[pname] = param; }
    void shadeModel(int32_t mode) override { shadeModelValue = mode; }
    void frontFace(int32_t mode) override { frontFaceValue = mode; }
    void hint(int32_t target, int32_t mode) override { hints[target] = mode; }
    void materialfv(int32_t face, int32_t pname, std::span<const float> params) override {
        // Copied because the span only borrows the caller's values. A later materialf on the same
        // face and parameter replaces the whole vector with one element.
        material[{face, pname}].assign(params.begin(), params.end());
    }
    void materialf(int32_t face, int32_t pname, float param) override {
        material[{face, pname}] = {param};
    }
    void colorMaterial(int32_t face, int32_t mode) override { colorMaterialValue = {face, mode}; }
    // Stored as a float in the same map as fogf and fogfv use, so whichever call came last for a
    // parameter wins.
    void fogi(int32_t pname, int32_t param) override { fog[pname] = {static_cast<float>(param)}; }
    void fogf(int32_t pname, float param) override { fog[pname] = {param}; }
    void fogfv(int32_t pname, std::span<const float> params) override {
        fog[pname].assign(params.begin(), params.end());
    }
    void activeTexture(int32_t u) override { activeUnit = u - TEXTURE0; }
    int32_t genTexture() override {
        // Incremented before use, so the first name is 1 and 0 stays free to mean no texture of
        // the caller's.
        live.insert(++namesMade);
        return namesMade;
    }
    void deleteTexture(int32_t name) override {
        deletedNames.push_back(name);
        live.erase(name);
        textures.erase(name);
    }
    // Changes only the active unit. The texture object appears in textures later, when a parameter
    // or an image is set on it.
    void bindTexture(int32_t, int32_t name) override { unit().bound = name; }
    void lightf(int32_t light, int32_t pname, float param) override {
        lights[{light, pname}] = {param};
    }
    void lightfv(int32_t light, int32_t pname, std::span<const float> params) override {
        lights[{light, pname}].assign(params.begin(), params.end());
        // GL transforms a light's position by the model-view matrix current at this call, so that
        // matrix is copied now; loading another one later does not move the light.
        if (pname == POSITION) {
            lightPlacement[light] = modelViewMatrix;
        }
    }
    // The model-view matrix each light's position was given under.
    std::map<int32_t, std::array<float, 16>> lightPlacement;
    // One drawPixels call: where the raster position was moved to, and what was drawn.
    struct PixelDraw {
        // x and y are the sum of the bitmap moves since the last rasterPos4f, not window
        // coordinates.
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
        // The size of the span passed in, which is also the size of data.
        size_t bytes = 0;
        std::array<bool, 4> colorMask{};
        std::pair<float, float> zoom{1, 1};
        std::map<int32_t, int32_t> unpack;
        std::vector<uint8_t> data;
    };
    // Off: draw calls and pixel draws are not recorded (recording allocates).
    bool recording = true;
    std::array<float, 4> clearColorValue{};
    std::vector<int32_t> clears;
    std::map<int32_t, int32_t> pixelStore;
    std::pair<float, float> zoom{1, 1};
    std::pair<float, float> rasterMove{0, 0};
    std::vector<PixelDraw> pixelDraws;

    void clearColor(float r, float g, float b, float a) override { clearColorValue = {r, g, b, a}; }
    // Noted even while recording is off.
    void clear(int32_t mask) override { clears.push_back(mask); }
    void pixelStorei(int32_t pname, int32_t param) override { pixelStore[pname] = param; }
    void pixelZoom(float x, float y) override { zoom = {x, y}; }
    // The position itself is dropped; only the moves that follow it are tracked.
    void rasterPos4f(float, float, float, float) override { rasterMove = {0, 0}; }
    void bitmap(int32_t, int32_t, float, float, float xmove, float ymove,
                std::span<const uint8_t>) override {
        // Only the move matters here, and moves add up: (5, -3) and then (2, 0) leave (7, -3).
        rasterMove.first += xmove;
        rasterMove.second += ymove;
    }
    void drawPixels(int32_t width, int32_t height, int32_t format, int32_t,
                    std::span<const uint8_t> pixels) override {
        if (recording) {
            // The values follow the order of PixelDraw's fields. Swapping two fields of the same
            // type there would mix them up here without a compile error.
            pixelDraws.push_back({rasterMove.first,
                                  rasterMove.second,
                                  width,
                                  height,
                                  format,
                                  pixels.size(),
                                  colorMaskValue,
                                  zoom,
                                  pixelStore,
                                  {pixels.begin(), pixels.end()}});
        }
    }
    void matrixMode(int32_t mode) override { matrixModeValue = mode; }
    void loadMatrixf(std::span<const float, 16> m) override {
        // A texture matrix belongs to the active unit, while the other two exist once. Any mode
        // besides TEXTURE and PROJECTION counts as model-view.
        if (matrixModeValue == TEXTURE) {
            std::copy(m.begin(), m.end(), unit().textureMatrix.begin());
        } else if (matrixModeValue == PROJECTION) {
            std::copy(m.begin(), m.end(), projectionMatrix.begin());
        } else {
            std::copy(m.begin(), m.end(), modelViewMatrix.begin());
        }
    }
    void texEnvi(int32_t, int32_t pname, int32_t param) override { unit().envi[pname] = param; }
    // The parameter name is not looked at, so whatever vector is passed becomes envColor.
    void texEnvfv(int32_t, int32_t, std::span<const float> params) override {
        unit().envColor.assign(params.begin(), params.end());
    }
    void texImage2D(int32_t, int32_t level, int32_t internalFormat, int32_t width, int32_t height,
                    int32_t, int32_t format, int32_t, std::span<const uint8_t> pixels) override {
        TextureObject& t = boundTexture();
        // Replaces the level whole, including its size and format. The target, border and
        // component type are not kept.
        t.levels[level] = {internalFormat, width, height, format, {pixels.begin(), pixels.end()}};
        ++t.uploads;
    }
    void texParameteri(int32_t, int32_t pname, int32_t param) override {
        boundTexture().params[pname] = param;
    }

    // The client arrays and state one draw call saw.
    struct Draw {
        int32_t mode = 0;
        // Counted in vertices, not array elements. drawElements leaves it at 0 and sets count to
        // the number of indices.
        int32_t first = 0;
        int32_t count = 0;
        std::vector<uint16_t> indices;
        // The whole vertex array rather than the part drawn: with positionSize 3, vertex 2 starts
        // at element 6.
        std::vector<int32_t> positions;
        int32_t positionSize = 0;
        bool normals = false;
        bool colors = false;
        std::array<uint8_t, 4> color{};
        std::array<float, 16> modelView{};
        std::array<float, 16> projection{};
        std::array<int32_t, 4> viewport{};
        std::array<int32_t, 4> scissorBox{};
        // Holds no TEXTURE_2D entry, as that switch is kept per unit.
        std::map<int32_t, bool> caps;
    };
    std::array<int32_t, 4> viewportBox{};
    std::array<int32_t, 4> scissorBoxValue{};
    std::pair<float, float> depthRangeValue{0, 1};
    std::map<int32_t, std::vector<float>> lightModelVectors;
    int32_t finishes = 0;
    std::map<int32_t, bool> clientStates;
    // Texture-coordinate arrays per client unit.
    std::array<bool, 2> texCoordArrays{};
    int32_t clientUnit = 0;
    // A view and not a copy, like GL's client arrays: the caller's values are read at each
    // recorded draw and must live until then.
    std::span<const int32_t> vertexArray;
    int32_t vertexSize = 0;
    // Opaque white, which is GL's initial current colour.
    std::array<uint8_t, 4> currentColor{255, 255, 255, 255};
    std::array<float, 16> modelViewMatrix{};
    std::vector<Draw> draws;
    int32_t boundFramebuffer = 0;
    int32_t boundRenderbuffer = 0;
    // Width and height by name; {0, 0} until renderbufferStorage sets them.
    std::map<int32_t, std::pair<int32_t, int32_t>> renderbuffers;
    std::map<int32_t, bool> framebuffers;
    // A test can put another value here to make checkFramebufferStatus report a framebuffer that
    // is not complete.
    int32_t framebufferStatus = FRAMEBUFFER_COMPLETE;
    // What readPixels hands back, RGBA per pixel; empty: zeros.
    std::vector<uint8_t> framebufferPixels;
    // Shared by framebuffers and renderbuffers, so their names do not overlap: a framebuffer made
    // first gets 1 and a renderbuffer made next gets 2.
    int32_t objectsMade = 0;

    void viewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
        viewportBox = {x, y, w, h};
    }
    void depthRange(float n, float f) override { depthRangeValue = {n, f}; }
    void scissor(int32_t x, int32_t y, int32_t w, int32_t h) override {
        scissorBoxValue = {x, y, w, h};
    }
    void lightModelfv(int32_t pname, std::span<const float> params) override {
        lightModelVectors[pname].assign(params.begin(), params.end());
    }
    void finish() override { ++finishes; }
    void enableClientState(int32_t array) override { setClientState(array, true); }
    void disableClientState(int32_t array) override { setClientState(array, false); }
    void clientActiveTexture(int32_t u) override { clientUnit = u - TEXTURE0; }
    void vertexPointer(int32_t size, std::span<const int32_t> values) override {
        vertexSize = size;
        vertexArray = values;
    }
    // The normal, colour and texture-coordinate values are dropped. A Draw tells only whether the
    // normal and colour arrays were switched on.
    void normalPointer(std::span<const int32_t>) override {}
    void colorPointer(int32_t, std::span<const uint8_t>) override {}
    void texCoordPointer(int32_t, std::span<const float>) override {}
    void color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
        currentColor = {r, g, b, a};
    }
    void drawArrays(int32_t mode, int32_t first, int32_t count) override {
        record(mode, first, count, {});
    }
    void drawElements(int32_t mode, std::span<const uint16_t> indices) override {
        record(mode, 0, static_cast<int32_t>(indices.size()), indices);
    }
    int32_t genFramebuffer() override {
        framebuffers[++objectsMade] = true;
        return objectsMade;
    }
    void deleteFramebuffer(int32_t name) override { framebuffers.erase(name); }
    void bindFramebuffer(int32_t, int32_t name) override { boundFramebuffer = name; }
    int32_t checkFramebufferStatus(int32_t) override { return framebufferStatus; }
    int32_t genRenderbuffer() override {
        renderbuffers[++objectsMade] = {0, 0};
        return objectsMade;
    }
    void deleteRenderbuffer(int32_t name) override { renderbuffers.erase(name); }
    void bindRenderbuffer(int32_t, int32_t name) override { boundRenderbuffer = name; }
    void renderbufferStorage(int32_t, int32_t, int32_t w, int32_t h) override {
        // Goes to the renderbuffer bound at this moment, so bindRenderbuffer has to come first.
        renderbuffers[boundRenderbuffer] = {w, h};
    }
    void framebufferRenderbuffer(int32_t, int32_t, int32_t, int32_t) override {}
    void readPixels(int32_t, int32_t, int32_t, int32_t, std::span<uint8_t> out) override {
        // The rectangle asked for is ignored, and bytes are taken from the start each time. With 4
        // bytes in framebufferPixels and room for 8, the last 4 are zero.
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = i < framebufferPixels.size() ? framebufferPixels[i] : 0;
        }
    }

    // Every piece of state above that persists between calls, as text, so two
    // moments can be compared whole; counters and recordings are left out.
    std::string state() const {
        std::ostringstream out;
        // Numbers print with the stream's default six significant digits, so 1 and 1.0000001 read
        // the same.
        const auto list = [&](const char* name, const auto& values) {
            out << name << ":";
            for (const auto& v : values) out << " " << v;
            out << "\n";
        };
        out << "caps:";
        // std::hex sticks to the stream, so std::dec must follow or the later integers would print
        // in hexadecimal. A capability that was disabled prints as 0 and so differs from one not
        // touched.
        for (const auto& [cap, on] : caps) out << " " << std::hex << cap << std::dec << "=" << on;
        out << "\ndepth " << depthFuncValue << " " << depthMaskValue << " range "
            << depthRangeValue.first << " " << depthRangeValue.second << "\n";
        list("colorMask", colorMaskValue);
        out << "alpha " << alphaFuncValue << " " << alphaRef << " blend " << blend.first << " "
            << blend.second << " offset " << offset.first << " " << offset.second << "\n";
        for (const auto& [face, mode] : polygonModes)
            out << "polygon " << face << "=" << mode << "\n";
        out << "cull " << cullFaceValue << " shade " << shadeModelValue << " front "
            << frontFaceValue << "\n";
        for (const auto& [k, v] : lightModel) out << "lightModel " << k << "=" << v << "\n";
        // The temporary string lives until the end of the full statement, so its c_str() is still
        // valid inside list.
        for (const auto& [k, v] : lightModelVectors)
            list(("lightModelv " + std::to_string(k)).c_str(), v);
        out << "colorMaterial " << colorMaterialValue.first << " " << colorMaterialValue.second
            << " activeUnit " << activeUnit << " clientUnit " << clientUnit << " matrixMode "
            << matrixModeValue << "\n";
        list("projection", projectionMatrix);
        list("modelView", modelViewMatrix);
        // One index serves both units and texCoordArrays, so the two arrays have to keep the same
        // length.
        for (size_t u = 0; u < units.size(); ++u) {
            out << "unit " << u << " texturing " << units[u].texturing << " bound "
                << units[u].bound << " texCoordArray " << texCoordArrays[u] << "\n";
            list("  textureMatrix", units[u].textureMatrix);
            for (const auto& [k, v] : units[u].envi) out << "  env " << k << "=" << v << "\n";
        }
        list("clearColor", clearColorValue);
        // Entries at GL's initial value read the same as entries never set.
        for (const auto& [k, v] : pixelStore) {
            if (v != 0) out << "pixelStore " << k << "=" << v << "\n";
        }
        out << "zoom " << zoom.first << " " << zoom.second << "\n";
        list("viewport", viewportBox);
        list("scissor", scissorBoxValue);
        for (const auto& [k, v] : clientStates) {
            // An array switched off reads the same as one that was not switched on, unlike the
            // capabilities above.
            if (v) out << "client " << k << " on\n";
        }
        // Widened to int because a stream prints uint8_t as a character: 65 would come out as A.
        list("currentColor", std::array<int, 4>{currentColor[0], currentColor[1], currentColor[2],
                                                currentColor[3]});
        // The counts show objects made and not deleted between two moments, even when the bindings
        // are the same again.
        out << "framebuffer " << boundFramebuffer << " renderbuffer " << boundRenderbuffer
            << " framebuffers " << framebuffers.size() << " renderbuffers " << renderbuffers.size()
            << "\n";
        return out.str();
    }

  private:
    void setClientState(int32_t array, bool on) {
        // GL keeps this switch per client texture unit, chosen by clientActiveTexture; the other
        // arrays have one switch each. A client unit other than 0 or 1 makes at() throw.
        if (array == TEXTURE_COORD_ARRAY) {
            texCoordArrays.at(static_cast<size_t>(clientUnit)) = on;
        } else {
            clientStates[array] = on;
        }
    }
    void record(int32_t mode, int32_t first, int32_t count, std::span<const uint16_t> indices) {
        // Leaves before anything is copied, so a test that measures allocations does not count the
        // recording.
        if (!recording) {
            return;
        }
        Draw d;
        d.mode = mode;
        d.first = first;
        d.count = count;
        // Empty for drawArrays, which passes no indices.
        d.indices.assign(indices.begin(), indices.end());
        d.positions.assign(vertexArray.begin(), vertexArray.end());
        d.positionSize = vertexSize;
        // Looks up with find, since operator[] would add an entry for an array that was only asked
        // about.
        const auto on = [&](int32_t a) {
            const auto it = clientStates.find(a);
            return it != clientStates.end() && it->second;
        };
        d.normals = on(NORMAL_ARRAY);
        d.colors = on(COLOR_ARRAY);
        d.color = currentColor;
        d.modelView = modelViewMatrix;
        d.projection = projectionMatrix;
        d.viewport = viewportBox;
        d.scissorBox = scissorBoxValue;
        d.caps = caps;
        draws.push_back(std::move(d));
    }
    void setCap(int32_t cap, bool on) {
        // Texturing is switched for the active unit alone; every other capability is kept once for
        // the whole context.
        if (cap == TEXTURE_2D) {
            unit().texturing = on;
        } else {
            caps[cap] = on;
        }
    }
};

}  // namespace m3gtest
