/*
 * Stands in for OpenGL by storing the arguments of each call in public fields, which tests read
 * once the code under test has run. Most setters overwrite the previous value, while clears and
 * pixel draws are appended in call order. Texture calls go through the active unit to the texture
 * bound there, so activeTexture and bindTexture decide where later calls land. Nothing is
 * rasterised, and arguments are not checked against OpenGL's rules.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "m3g/GLApi.h"

namespace m3gtest {

// Keeps the OpenGL state the engine's calls would leave, per texture unit
// and per texture object where OpenGL keeps it so.
class FakeGL final : public m3g::GLApi {
  public:
    struct Level {
        int32_t internalFormat = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
        // A copy of the uploaded bytes, so a test can look at them after the caller's buffer is
        // gone.
        std::vector<uint8_t> pixels;
    };
    struct TextureObject {
        std::map<int32_t, Level> levels;
        std::map<int32_t, int32_t> params;
        // Counts texImage2D calls over all levels, so an upload that repeats a level still shows.
        int32_t uploads = 0;
    };
    struct Unit {
        bool texturing = false;
        int32_t bound = 0;
        std::array<float, 16> textureMatrix{};
        std::map<int32_t, int32_t> envi;
        // Replaced by each texEnvfv call, whatever parameter name it was given.
        std::vector<float> envColor;
    };

    // Has an entry only for a capability that was switched at least once. TEXTURE_2D is kept in
    // the unit instead.
    std::map<int32_t, bool> caps;
    int32_t depthFuncValue = 0;
    bool depthMaskValue = false;
    std::array<bool, 4> colorMaskValue{};
    int32_t alphaFuncValue = 0;
    // Starts outside OpenGL's 0 to 1 range, so a reference that was never set can be told from one
    // set to 0. The -1 pairs below serve the same end.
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
    // Index into units, counted from 0 and not from TEXTURE0.
    int32_t activeUnit = 0;
    int32_t matrixModeValue = MODELVIEW;
    std::array<float, 16> projectionMatrix{};
    // Selecting a third unit is not refused at once, but the next call that uses unit() throws
    // std::out_of_range.
    std::array<Unit, 2> units;
    std::map<int32_t, TextureObject> textures;
    int32_t namesMade = 0;

    // A capability that was never touched counts as off, and asking does not add an entry, which
    // would change what isSet answers.
    bool isOn(int32_t cap) const {
        const auto it = caps.find(cap);
        return it != caps.end() && it->second;
    }
    // True after a disable as well, which separates a capability switched off explicitly from one
    // left alone.
    bool isSet(int32_t cap) const { return caps.count(cap) != 0; }
    Unit& unit() { return units.at(static_cast<size_t>(activeUnit)); }
    // Creates the texture object on first use, including one under name 0 when nothing has been
    // bound.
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
        material[{face, pname}].assign(params.begin(), params.end());
    }
    void materialf(int32_t face, int32_t pname, float param) override {
        material[{face, pname}] = {param};
    }
    void colorMaterial(int32_t face, int32_t mode) override { colorMaterialValue = {face, mode}; }
    // Integer and float fog parameters share one map, so an integer is stored as a one-element
    // float vector and the last call for a name wins.
    void fogi(int32_t pname, int32_t param) override { fog[pname] = {static_cast<float>(param)}; }
    void fogf(int32_t pname, float param) override { fog[pname] = {param}; }
    void fogfv(int32_t pname, std::span<const float> params) override {
        fog[pname].assign(params.begin(), params.end());
    }
    // Turns the OpenGL constant into an index: TEXTURE0 + 1 becomes 1.
    void activeTexture(int32_t u) override { activeUnit = u - TEXTURE0; }
    // Names start at 1, because OpenGL reserves 0 for the default texture.
    int32_t genTexture() override { return ++namesMade; }
    void bindTexture(int32_t, int32_t name) override { unit().bound = name; }
    void lightf(int32_t light, int32_t pname, float param) override {
        lights[{light, pname}] = {param};
    }
    void lightfv(int32_t light, int32_t pname, std::span<const float> params) override {
        lights[{light, pname}].assign(params.begin(), params.end());
    }
    // One drawPixels call: where the raster position was moved to, and what was drawn.
    struct PixelDraw {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
        // Only the length of the pixel data is kept, not its contents.
        size_t bytes = 0;
    };
    std::array<float, 4> clearColorValue{};
    std::vector<int32_t> clears;
    std::map<int32_t, int32_t> pixelStore;
    std::pair<float, float> zoom{1, 1};
    std::pair<float, float> rasterMove{0, 0};
    std::vector<PixelDraw> pixelDraws;

    void clearColor(float r, float g, float b, float a) override { clearColorValue = {r, g, b, a}; }
    void clear(int32_t mask) override { clears.push_back(mask); }
    void pixelStorei(int32_t pname, int32_t param) override { pixelStore[pname] = param; }
    void pixelZoom(float x, float y) override { zoom = {x, y}; }
    // Drops the coordinates and restarts the offset at zero, so a recorded draw position is
    // relative to the last rasterPos4f call.
    void rasterPos4f(float, float, float, float) override { rasterMove = {0, 0}; }
    // OpenGL moves the raster position by xmove and ymove after a bitmap, and the moves add up.
    // After rasterPos4f, a move of (-80, 30) makes the next draw record x = -80 and y = 30.
    void bitmap(int32_t, int32_t, float, float, float xmove, float ymove,
                std::span<const uint8_t>) override {
        rasterMove.first += xmove;
        rasterMove.second += ymove;
    }
    void drawPixels(int32_t width, int32_t height, int32_t format, int32_t,
                    std::span<const uint8_t> pixels) override {
        pixelDraws.push_back(
            {rasterMove.first, rasterMove.second, width, height, format, pixels.size()});
    }
    void matrixMode(int32_t mode) override { matrixModeValue = mode; }
    // The current matrix mode picks the destination, and a texture matrix goes to the active unit.
    // Loads in other modes, MODELVIEW among them, are dropped.
    void loadMatrixf(std::span<const float, 16> m) override {
        if (matrixModeValue == TEXTURE) {
            std::copy(m.begin(), m.end(), unit().textureMatrix.begin());
        } else if (matrixModeValue == PROJECTION) {
            std::copy(m.begin(), m.end(), projectionMatrix.begin());
        }
    }
    void texEnvi(int32_t, int32_t pname, int32_t param) override { unit().envi[pname] = param; }
    void texEnvfv(int32_t, int32_t, std::span<const float> params) override {
        unit().envColor.assign(params.begin(), params.end());
    }
    void texImage2D(int32_t, int32_t level, int32_t internalFormat, int32_t width, int32_t height,
                    int32_t, int32_t format, int32_t, std::span<const uint8_t> pixels) override {
        TextureObject& t = boundTexture();
        // Replaces the whole level, so nothing of an earlier upload to it remains.
        t.levels[level] = {internalFormat, width, height, format, {pixels.begin(), pixels.end()}};
        ++t.uploads;
    }
    void texParameteri(int32_t, int32_t pname, int32_t param) override {
        boundTexture().params[pname] = param;
    }

  private:
    // OpenGL keeps TEXTURE_2D per texture unit, so it is stored with the active one. A test has to
    // read it from unit().texturing, as isOn and isSet look only at caps.
    void setCap(int32_t cap, bool on) {
        if (cap == TEXTURE_2D) {
            unit().texturing = on;
        } else {
            caps[cap] = on;
        }
    }
};

}  // namespace m3gtest
