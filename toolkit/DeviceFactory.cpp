/*
 * Picks the concrete canvas, sound and high-score classes in one place, with each call building a
 * new object that the caller then owns, shared in the sound's case.
 */
#include "toolkit/DeviceFactory.h"

#include "toolkit/NonPreLoadingMP3Sound.h"
#include "toolkit/PCCanvas.h"
#include "toolkit/ReferenceHighScoreManager.h"

namespace toolkit {

std::unique_ptr<PCCanvas> DeviceFactory::getCanvas() {
    return std::make_unique<PCCanvas>();
}

std::shared_ptr<KelvoSound> DeviceFactory::getSound() {
    return std::make_shared<NonPreLoadingMP3Sound>();
}

std::unique_ptr<KelvoHighScoreManager> DeviceFactory::getHighScoreManager() {
    return std::make_unique<ReferenceHighScoreManager>();
}

}  // namespace toolkit
