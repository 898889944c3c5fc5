/*
 * Turns one block of the level file into a level: background colours, obstacles, landings, and
 * navigation targets that name entries of both lists by index. build seeds the random numbers from
 * the block, then adds clouds and birds, air records and ground records in that order; a draw
 * added or moved would change what later objects get. Air records are inserted among the obstacles
 * by left edge, which shifts indices already stored as targets, while landings are only appended.
 */
#include "game/flight/LevelBuilder.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "game/flight/FlightIds.h"

namespace game {

namespace {

GameObject object(int32_t type, int32_t width, int32_t height) {
    GameObject o(type);
    o.m_width = width;
    o.m_height = height;
    return o;
}

void addTarget(NaviTargets& navi, int32_t index, int32_t list) {
    // The shipped levels name at most eight targets per mission.
    if (navi.count >= NaviTargets::MAX_AMOUNT) return;
    // The two arrays run in parallel: list tells which of the level's lists the index belongs to.
    // A target beyond the limit is dropped without a sign to the caller.
    navi.index[navi.count] = index;
    navi.list[navi.count] = list;
    ++navi.count;
}

// A kind joins at its own mission, and on the high-score level once that
// mission has been accomplished.
bool leftOut(int32_t mission, int32_t lastOpenLevel, int32_t joinsAt) {
    // For a kind joining at 4, mission 3 leaves it out. On the high-score level a lastOpenLevel of
    // 4 still leaves it out, and at least 5 is needed.
    return mission < joinsAt ||
           (mission == LevelBuilder::HIGHSCORE_LEVEL && lastOpenLevel < joinsAt + 1);
}

}  // namespace

BuiltLevel LevelBuilder::build(const std::vector<int8_t>& file, int32_t blockIndex, int32_t mission,
                               int32_t lastOpenLevel) {
    const LevelBlock block = LevelFile::readBlock(file, blockIndex);
    BuiltLevel level;
    for (size_t k = 0; k < 3; ++k) {
        const int32_t c = block.colours[k];
        // The shifts bind tighter than the masks, so each part is one byte, the highest first:
        // 0x336699 gives 51, 102 and 153.
        level.backgroundColor[k] = {c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF};
    }
    // Has to come before both add calls, which draw from it. The mask keeps 16 bits, so a seed of
    // -1 becomes 65535.
    m_random.setSeed(block.seed & 0xFFFF);
    addAirObjects(level, block, mission, lastOpenLevel);
    addGroundObjects(level, block, mission);
    const PictureSize carried = picture(FlightIds::RID_GFX_VULTURE1);
    level.playerVulture = object(GameObject::TYPE_VULTURE, carried.width, carried.height);
    level.playerVulture.m_active = false;
    return level;
}

// Clouds and birds first, evenly spaced, then the air records.
void LevelBuilder::addAirObjects(BuiltLevel& level, const LevelBlock& block, int32_t mission,
                                 int32_t lastOpenLevel) {
    level.obstacles.reserve(block.airRecords.size() + block.clouds);
    int32_t x = 0;
    for (int32_t k = 0; k < block.clouds; ++k) {
        x += block.spacing;
        GameObject o;
        int32_t altitude;
        // With a birdPercent of 30, a draw of 29 makes a bird and a draw of 30 a cloud. Both
        // branches draw once more for the altitude, so the choice does not change the number of
        // draws.
        if (block.birdPercent > random(100)) {
            altitude = 100 + random(100);
            const PictureSize s = picture(FlightIds::RID_GFX_BIRD1);
            o = object(GameObject::TYPE_BIRD, s.width, s.height);
            o.m_velocityX = -307200;
            o.m_behindPlayer = 4;
        } else {
            altitude = 150 + random(150);
            const PictureSize s = picture(FlightIds::RID_GFX_CLOUD);
            o = object(GameObject::TYPE_CLOUD, s.width, s.height);
            // Clouds start with the flag off that the replay also clears on struck objects.
            o.m_active = false;
            o.m_behindPlayer = 3;
        }
        // x is the left edge and setPosition takes the middle. With a spacing of 200 and a width
        // of 60, the second object has its left edge at 400 and its middle at 430.
        o.setPosition(x + o.m_width / 2, altitude);
        level.obstacles.push_back(o);
    }

    size_t insertAt = 0;
    std::optional<int32_t> previousLeft;  // left edge of the record placed last
    for (const LevelBlock::AirRecord& r : block.airRecords) {
        const int32_t t = r.type;
        // The file stores a quarter of the world value, so a height of 60 means 240. Kinds that
        // stand on the ground replace it with a fixed altitude below.
        int32_t altitude = 4 * r.height;
        PictureSize size;
        // A targetOf of -1 matches no mission, so a kind that leaves it alone never becomes a
        // target.
        int32_t vx = 0, vy = 0, layer = 4, targetOf = -1;
        bool out = false;
        switch (t) {
            case GameObject::TYPE_PLANE:
                size = picture(FlightIds::RID_GFX_PLANE);
                vx = -512000;
                targetOf = 4;
                out = leftOut(mission, lastOpenLevel, 4);
                break;
            case GameObject::TYPE_THUNDERCLOUD:
                size = picture(FlightIds::RID_GFX_CLOUD_DARK);
                targetOf = 0;
                break;
            case GameObject::TYPE_VULTURE:
                size = picture(FlightIds::RID_GFX_VULTURE3);
                // The wider box also moves the left edge, by which the record is sorted in, 25
                // units back.
                size.width += 50;
                vx = 256000;
                targetOf = 2;
                out = leftOut(mission, lastOpenLevel, 2);
                break;
            case GameObject::TYPE_BALLOON:
                size = picture(FlightIds::RID_GFX_BALLOON2);
                vx = 76800;
                vy = 153600;
                targetOf = 9;
                out = leftOut(mission, lastOpenLevel, 9);
                break;
            case GameObject::TYPE_TORNADO:
                size = picture(FlightIds::RID_GFX_TORNADO);
                vx = -128000;
                vy = 256000;
                targetOf = 6;
                out = leftOut(mission, lastOpenLevel, 6);
                break;
            case GameObject::TYPE_OILWELL:
                altitude = 5;
                size = {141, 375};
                layer = 3;
                targetOf = 3;
                out = leftOut(mission, lastOpenLevel, 3);
                break;
            case GameObject::TYPE_LAUNDRY:
                altitude = 5;
                size = {255, 105};
                targetOf = 1;
                out = leftOut(mission, lastOpenLevel, 1);
                break;
            default:
                break;
        }
        // A left-out record still goes in, with its box but no type. The places in the list, and
        // the random draw below, are thus the same for every mission.
        GameObject o = object(out ? GameObject::TYPE_NONE : t, size.width, size.height);
        const int32_t objectX = 4 * r.x;
        o.setPosition(objectX, altitude);
        o.m_velocityX = vx;
        o.m_velocityY = vy;
        o.m_animationCounter = random(65536);
        o.m_behindPlayer = layer;
        // The search goes on from where the previous record went in: a
        // smaller left edge goes in front of that record, an equal or greater
        // one after it, so two records with the same left edge keep file order.
        const int32_t left = objectX - o.m_width / 2;
        size_t at = std::min(insertAt, level.obstacles.size());
        // The previous record sits at insertAt, so one step further is at most the list's size,
        // which is still a valid place to insert.
        if (previousLeft && left >= *previousLeft) ++at;
        // With left edges 100, 300 and 500 in the list, a first record at 350 passes two and goes
        // in at index 2. A second one at 350 starts at 3 and stays there, as 350 is not beyond
        // 500.
        while (at < level.obstacles.size() &&
               left > level.obstacles[at].getX() - level.obstacles[at].m_width / 2) {
            ++at;
        }
        level.obstacles.insert(level.obstacles.begin() + static_cast<std::ptrdiff_t>(at), o);
        insertAt = at;
        previousLeft = left;
        // Targets at or after its place move up one.
        for (int32_t n = 0; n < level.navi.count; ++n) {
            if (level.navi.list[n] == NaviTargets::LIST_OBSTACLES &&
                level.navi.index[n] >= static_cast<int32_t>(at)) {
                ++level.navi.index[n];
            }
        }
        // Comes after the shift above, or the new target would be moved on by its own insertion.
        if (targetOf == mission)
            addTarget(level.navi, static_cast<int32_t>(at), NaviTargets::LIST_OBSTACLES);
    }
}

void LevelBuilder::addGroundObjects(BuiltLevel& level, const LevelBlock& block, int32_t mission) {
    const int32_t frontHeight = picture(FlightIds::RID_GFX_FRONT).height;
    level.landings.reserve(block.groundObjects);
    auto addGround = [&](GameObject o, int32_t objectX, int32_t altitude, int32_t targetOf) {
        // Tested here as well as in the loop, because one barrel record adds three landings and
        // the limit may be reached between them.
        if (static_cast<int32_t>(level.landings.size()) >= block.groundObjects) return;
        o.setPosition(objectX, altitude);
        o.m_state = 0;
        o.m_velocityY = 0;
        level.landings.push_back(o);
        if (targetOf == mission) {
            addTarget(level.navi, static_cast<int32_t>(level.landings.size()) - 1,
                      NaviTargets::LIST_LANDINGS);
        }
    };
    for (const LevelBlock::GroundRecord& r : block.groundRecords) {
        if (static_cast<int32_t>(level.landings.size()) >= block.groundObjects) break;
        const int32_t t = r.type;
        const int32_t objectX = 4 * r.x;
        int32_t altitude = 5, layer = 3, targetOf = -1, vx = 0;
        PictureSize size;
        bool out = false;
        switch (t) {
            case GameObject::TYPE_WINDMILL:
                size = {87, 280};
                layer = 2;
                break;
            case GameObject::TYPE_HOUSE:
                size = picture(FlightIds::RID_GFX_HOUSE);
                // 57 world units are 256 pixels, so this is the front picture's height less 8
                // pixels, in world units: a height of 40 gives (2280 - 456) >> 8 = 7. The trailer
                // and the building take off 7 and 9 pixels, and the back building adds 12.
                altitude = (57 * frontHeight - 456) >> 8;
                layer = 2;
                break;
            case GameObject::TYPE_TRAILER:
                size = picture(FlightIds::RID_GFX_TRAILER);
                altitude = (57 * frontHeight - 399) >> 8;
                layer = 2;
                break;
            case GameObject::TYPE_BUILDING:
                size = picture(FlightIds::RID_GFX_BUILDING);
                altitude = (57 * frontHeight - 513) >> 8;
                layer = 2;
                break;
            case GameObject::TYPE_BACK_BUILDING:
                size = picture(FlightIds::RID_GFX_BACK_BUILDING);
                altitude = (57 * frontHeight + 684) >> 8;
                layer = 1;
                break;
            case GameObject::TYPE_DERRICK:
                size = {318, 210};
                // Left out for missions 4 to 6 only, so it is present in mission 7, where it is
                // the target. The cowboy, cow and car below are likewise present in their own
                // missions.
                out = mission >= 4 && mission <= 6;
                targetOf = 7;
                break;
            case GameObject::TYPE_COWBOY:
                size = picture(FlightIds::RID_GFX_MAN1);
                // Drawn even when the cowboy is left out, so later draws do not depend on the
                // mission. A draw of 500 gives 2500 * 256 = 640000.
                vx = (2000 + random(1000)) * 256;
                layer = 2;
                out = mission <= 9;
                targetOf = 10;
                break;
            case GameObject::TYPE_CACTUS:
                size = picture(FlightIds::RID_GFX_CACTUS);
                targetOf = 8;
                break;
            case GameObject::TYPE_COW:
                size = picture(FlightIds::RID_GFX_COW);
                layer = 4;
                out = mission >= 8 && mission <= 10;
                targetOf = 11;
                break;
            case GameObject::TYPE_BARREL:
                size = picture(FlightIds::RID_GFX_BARREL);
                break;
            case GameObject::TYPE_CAR:
                size = picture(FlightIds::RID_GFX_CAR);
                vx = (4000 + random(3000)) * 256;
                layer = 4;
                out = mission == 4;
                targetOf = 5;
                break;
            default:
                break;
        }
        GameObject o = object(out ? GameObject::TYPE_NONE : t, size.width, size.height);
        o.m_velocityX = vx;
        o.m_behindPlayer = layer;
        // One record makes a pile of three: two barrels at altitude 5, 10 units apart, and one 8
        // units higher between them. addGround takes its object by value, so o can be used again
        // for each.
        if (t == GameObject::TYPE_BARREL) {
            addGround(o, objectX - 5, 13, -1);
            addGround(o, objectX - 10, 5, -1);
        }
        addGround(o, objectX, altitude, targetOf);
    }
}

}  // namespace game
