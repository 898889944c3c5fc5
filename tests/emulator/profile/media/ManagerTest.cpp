/*
 * Checks how Manager::createPlayer picks a player class from the content type, and that its
 * locator overload and the two support queries return nothing. The streams passed in are empty, so
 * the choice rests on the type string alone and creation has to succeed without readable audio.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "emulator/profile/media/Manager.h"
#include "emulator/profile/media/PlayerImpl.h"
#include "emulator/profile/media/PlayerImplMP3.h"
#include "tests/emulator/profile/media/MediaTestSupport.h"
#include "tests/emulator/profile/media/PlayerTestSupport.h"

namespace {

using Manager = media::Manager;

class ManagerTest : public mediatest::PlayerTest {};

TEST_F(ManagerTest, ContentTypesAreComparedExactly) {
    enum class Kind { Midi, Mpeg, None };
    const std::pair<std::u16string, Kind> cases[] = {
        {u"audio/mid", Kind::Midi},  {u"audio/mpeg", Kind::Mpeg},  {u"audio/wav", Kind::Mpeg},
        {u"Audio/MPEG", Kind::None}, {u"audio/MPEG", Kind::None},  {u"audio/mp3", Kind::None},
        {u"audio/midi", Kind::None}, {u"audio/mpeg ", Kind::None}, {u"", Kind::None},
    };
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(base::toUtf8(type));
        auto player = Manager::createPlayer(mediatest::streamOf({}), type);
        // A dynamic_cast of a null pointer is null, so a None row passes the first two checks and
        // the third one demands that no player exists.
        EXPECT_EQ(dynamic_cast<media::PlayerImpl*>(player.get()) != nullptr, kind == Kind::Midi);
        EXPECT_EQ(dynamic_cast<media::PlayerImplMP3*>(player.get()) != nullptr, kind == Kind::Mpeg);
        EXPECT_EQ(player == nullptr, kind == Kind::None);
    }
    // An absent type throws, unlike an unknown or empty one, which gives a null player.
    EXPECT_THROW(Manager::createPlayer(mediatest::streamOf({}), std::nullopt),
                 base::NullPointerException);
}

TEST_F(ManagerTest, LocatorsAndQueriesGiveNothing) {
    EXPECT_FALSE(Manager::createPlayer(u"http://example.com/a.mp3"));
    EXPECT_FALSE(Manager::getSupportedContentTypes(u"http"));
    EXPECT_FALSE(Manager::getSupportedProtocols(u"audio/mpeg"));
}

}  // namespace
