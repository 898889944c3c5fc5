/*
 * Checks the Nokia, Samsung and Siemens extension classes mainly through what they leave behind:
 * the current canvas in HostState, return values, thrown exceptions and text on stdout. The
 * VendorClasses fixture opens the debug gate and starts a stdout capture before each test body,
 * and its TearDown compares the captured text with expectedOutput. A test that leaves that string
 * empty therefore also asserts that its calls print nothing. The gate flags and the current canvas
 * are static state shared with the emulator code, so the order of screen construction matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/extensions/nokia/DeviceControl.h"
#include "emulator/profile/extensions/nokia/FullCanvas.h"
#include "emulator/profile/extensions/nokia/Sound.h"
#include "emulator/profile/extensions/samsung/AudioClip.h"
#include "emulator/profile/extensions/samsung/LCDLight.h"
#include "emulator/profile/extensions/siemens/GameCanvas.h"
#include "emulator/profile/extensions/siemens/Light.h"
#include "emulator/profile/extensions/siemens/Manager.h"
#include "emulator/profile/extensions/siemens/Sound.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/game/GameCanvas.h"

namespace {

using core::HostConfiguration;
using core::HostState;

// Constructing this plain canvas is enough to make it HostState::canvas, which gives the
// full-screen test something to displace.
class GameScreen final : public lcdui::GameCanvas {
  public:
    GameScreen() : lcdui::GameCanvas(false) {}
};

class NokiaScreen final : public extensions::nokia::FullCanvas {
  public:
    void paint(lcdui::Graphics&) override {}
};

class SiemensScreen final : public extensions::siemens::GameCanvas {
  public:
    SiemensScreen() : extensions::siemens::GameCanvas(true) {}
};

// Every class's own first-use line is had with the gate closed, so what a
// test captures with the gate open is only what its calls print.
class VendorClasses : public testing::Test {
  protected:
    // The order matters: the warm-up objects come first, the gate opens next and the capture
    // starts last, so nothing printed during setup can reach the comparison in TearDown.
    void SetUp() override {
        NokiaScreen n;
        SiemensScreen s;
        GameScreen g;
        extensions::nokia::DeviceControl::stopVibra();
        extensions::nokia::Sound warmUp(440, 10);
        screenGfx = std::make_shared<lcdui::Graphics>();
        HostState::emuMIDletStarted = true;
        HostConfiguration::emuShowDebugInfo = true;
        testing::internal::CaptureStdout();
    }
    // This also ends the capture begun in SetUp. GoogleTest allows one stdout capturer at a time,
    // so a test body here must not start its own.
    void TearDown() override { EXPECT_EQ(testing::internal::GetCapturedStdout(), expectedOutput); }

    // Starts empty for each test because GoogleTest builds a new fixture object per test. Fill it
    // before the body ends.
    std::string expectedOutput;
    std::shared_ptr<lcdui::Graphics> screenGfx;
};

TEST_F(VendorClasses, FullCanvasTakesOverTheScreenAndRefusesCommands) {
    GameScreen game;
    // Fatal on purpose: unless the first screen is current here, the check after building the
    // second would not show that a takeover happened.
    ASSERT_EQ(HostState::canvas.load(), &game);
    NokiaScreen full;
    EXPECT_EQ(HostState::canvas.load(), &full);
    lcdui::Command back(u"Back", lcdui::Command::BACK, 1);
    EXPECT_THROW(full.addCommand(&back), base::IllegalStateException);
    EXPECT_THROW(full.setCommandListener(nullptr), base::IllegalStateException);
    EXPECT_EQ(full.getGameAction(HostConfiguration::keypadUp), lcdui::Canvas::UP);
    // EXPECT_THROW discards the exception, so the call is repeated to read its message. A call
    // that did not throw would skip the catch block, but the check above already covers that case.
    try {
        full.addCommand(&back);
    } catch (const base::IllegalStateException& e) {
        EXPECT_EQ(e.getMessage(), "");
    }
}

TEST_F(VendorClasses, SiemensGameCanvasBehavesAsTheProfileGameCanvas) {
    // The shared graphics must be in place before getGraphics is called, since the canvas is
    // expected to hand out this very object on every call and not a new one.
    HostState::doubleBufferGfx = screenGfx;
    SiemensScreen canvas;
    EXPECT_EQ(HostState::canvas.load(), &canvas);
    EXPECT_EQ(canvas.getGraphics(), screenGfx);
    EXPECT_EQ(canvas.getGraphics(), canvas.getGraphics());
    EXPECT_EQ(canvas.getKeyStates(), 0);
    // Without a host object a flush has nobody to ask and returns.
    canvas.flushGraphics();
    canvas.flushGraphics(1, 2, 3, 4);
    canvas.paint(*screenGfx);
}

TEST_F(VendorClasses, NokiaSoundReportsItsCallsAndKeepsItsGain) {
    extensions::nokia::Sound tone(440, 200);
    EXPECT_EQ(tone.getGain(), 100);
    extensions::nokia::Sound wav(std::vector<int8_t>(16), extensions::nokia::Sound::FORMAT_WAV);
    EXPECT_EQ(wav.getGain(), 100);
    // Gain is stored as given, without clamping: -7 and 255 both come back unchanged.
    wav.setGain(-7);
    EXPECT_EQ(wav.getGain(), -7);
    wav.setGain(255);
    EXPECT_EQ(wav.getGain(), 255);
    wav.play(3);
    wav.stop();
    wav.resume();
    wav.release();
    wav.init(880, 5);
    wav.init(std::vector<int8_t>(4), extensions::nokia::Sound::FORMAT_TONE);
    wav.setSoundListener(nullptr);
    // The state is expected to read 0 even after play, stop, release and two init calls.
    EXPECT_EQ(wav.getState(), 0);
    EXPECT_EQ(wav.initRingingTone(), 0);
    EXPECT_EQ(wav.initToneBuzzer(), 15);
    EXPECT_EQ(wav.convertGain(50), 0);
    EXPECT_EQ(
        extensions::nokia::Sound::getConcurrentSoundCount(extensions::nokia::Sound::FORMAT_WAV), 0);
    EXPECT_FALSE(extensions::nokia::Sound::getSupportedFormats().has_value());
    // The lines follow call order and the text must match exactly. The 440 Hz tone, both init
    // calls and setSoundListener add no line, so the first entry comes from the byte array
    // constructor.
    expectedOutput =
        "[EMU class Opened: Nokia Sound created from byte[], type:5]\n"
        "[EMU class Opened: Nokia Sound.setGain(-7)]\n"
        "[EMU class Opened: Nokia Sound.setGain(255)]\n"
        "[EMU class Opened: Nokia Sound.play() loop:3]\n"
        "[EMU class Opened: Nokia Sound.stop()]\n"
        "[EMU class Opened: Nokia Sound.resume()]\n"
        "[EMU class Opened: Nokia Sound.release()]\n";
}

// Most of these calls return nothing, so the test shows that they complete and, through the empty
// expectedOutput, that they stay silent with the gate open.
TEST_F(VendorClasses, DeviceAndSamsungAndSiemensExtrasDoNothing) {
    extensions::nokia::DeviceControl::flashLights(100);
    extensions::nokia::DeviceControl::setLights(0, 100);
    extensions::nokia::DeviceControl::startVibra(50, 1000);
    extensions::nokia::DeviceControl::stopVibra();

    EXPECT_FALSE(extensions::samsung::LCDLight::isSupported());
    extensions::samsung::LCDLight::on(1000);
    extensions::samsung::LCDLight::off();
    EXPECT_FALSE(extensions::samsung::AudioClip::isSupported());
    // Clips can be constructed and driven from a path or from bytes even though isSupported
    // answers false.
    extensions::samsung::AudioClip clip(extensions::samsung::AudioClip::TYPE_MP3, u"/music.mp3");
    extensions::samsung::AudioClip data(extensions::samsung::AudioClip::TYPE_MIDI,
                                        std::vector<int8_t>(8), 0, 8);
    clip.play(1, 5);
    clip.pause();
    clip.resume();
    clip.stop();

    extensions::siemens::Sound::playTone(440, 100);
    extensions::siemens::Light::setLightOn();
    extensions::siemens::Light::setLightOff();
    using extensions::siemens::Manager;
    EXPECT_EQ(Manager::createPlayer(u"device://tone"), nullptr);
    EXPECT_EQ(Manager::createPlayer(nullptr, u"audio/midi"), nullptr);
    EXPECT_TRUE(Manager::getSupportedContentTypes(u"http").empty());
    EXPECT_TRUE(Manager::getSupportedProtocols(u"audio/midi").empty());
    Manager::playTone(60, 100, 50);
}

}  // namespace
