/*
 * Keeps the HUD current from bus events and the mode set-ups. Score shows the points label and
 * hands it the transform of the score text it belongs to; UpdateScore puts that label away and
 * writes the number. The slam-dunk bar has one routine at a time, kept in slamDunkSliderCorr:
 * ResetSlamDunkBar and SetSlamDunkValue stop the old one before starting SlamDunkValueNum, or two
 * would pull the slider toward different values.
 */
#include <algorithm>
#include <cmath>

#include "foundation/Config.h"
#include "platform/core/SceneObject.h"
#include "ui/GameUIController.h"
#include "ui/PointTextController.h"

// The match HUD: the scores, the points label, the clock and the slam-dunk bar.

namespace hr {

using platform::SceneObject;

void GameUIController::UpdateScore(bool player, int value) {
    if (pointTextController) pointTextController->Object().SetActive(false);
    platform::Text* label = player ? playerScoreText : oppScoreText;
    if (!label) return;
    label->text = std::to_string(value);
    // Off and on again, so its appearance plays once more.
    label->Object().SetActive(false);
    label->Object().SetActive(true);
}

void GameUIController::Score(platform::Vec3 pos, std::array<int, 2> pointScore,
                             std::array<bool, 3> flags) {
    platform::Text* label = flags[0] ? playerScoreText : oppScoreText;
    if (!pointTextController || !label) return;
    pointTextController->Object().SetActive(true);
    pointTextController->ShowPointText(pos, pointScore[0], pointScore[1], flags[0], flags[1],
                                       flags[2], &label->GetTransform());
}

void GameUIController::SetPlayTime(std::string text, float timer) {
    if (!playTimeText) return;
    playTimeText->text = std::move(text);
    auto colour = [&](size_t i) {
        if (i < playTimeColors.size()) playTimeText->color = playTimeColors[i];
    };
    // Only an exact 0 takes the first case, and 10 itself falls in the second. With fewer than
    // three colours the text may keep its colour but still changes size.
    if (timer == 0.f) {
        colour(2);
        playTimeText->fontSize = 40.f;
    } else if (timer <= 10.f) {
        colour(1);
        playTimeText->fontSize = 60.f;
    } else {
        colour(0);
        playTimeText->fontSize = 50.f;
    }
}

void GameUIController::ResetSlamDunkBar() {
    float full = static_cast<float>(Config::slamDunkPoint);
    if (slamDunkSlider) {
        slamDunkSlider->maxValue = full;
        slamDunkSlider->SetValue(full);
    }
    if (slamDunkSliderCorr) StopRoutine(slamDunkSliderCorr);
    // The bar stands full through the wait of matchStartTime, then runs down to zero; the effect
    // is off meanwhile, although the bar is full.
    slamDunkSliderCorr = StartRoutine(
        SlamDunkValueNum(Config::matchStartTime, 0.f, Config::slamDunkSliderZeroSpeed));
    if (slamDukSliderHandleParticle) slamDukSliderHandleParticle->SetActive(false);
    SlamDunkSliderEffect(false);
}

void GameUIController::SetSlamDunkValue(float delay, float value, float speed) {
    if (slamDunkSliderCorr) StopRoutine(slamDunkSliderCorr);
    slamDunkSliderCorr = StartRoutine(SlamDunkValueNum(delay, value, speed));
}

platform::Routine GameUIController::SlamDunkValueNum(float delay, float value, float speed) {
    co_await Wait(delay);
    if (slamDukSliderHandleParticle) {
        slamDukSliderHandleParticle->SetActive(false);
        slamDukSliderHandleParticle->SetActive(true);
    }
    float full = static_cast<float>(Config::slamDunkPoint);
    // A value over slamDunkPoint becomes exactly full, which the comparison below needs to turn
    // the effect on.
    value = std::clamp(value, 0.f, full);
    if (!slamDunkSlider) co_return;
    for (;;) {
        float& v = slamDunkSlider->value;
        if (v == value) {
            if (v == full) SlamDunkSliderEffect(true);
            if (v == 0.f) SlamDunkSliderEffect(false);
            co_return;
        }
        // Covers a share of what is left each frame: with speed times frame time at 0.2, a bar at
        // 10 bound for 0 goes to 8, then 6.4. The clamp to 1 stops a long frame from overshooting.
        v += (value - v) * std::clamp(speed * GetTime().DeltaTime(), 0.f, 1.f);
        // The steps shrink as the target nears, so the last 0.1 is jumped to let the exact
        // comparison above end the loop.
        if (std::abs(v - value) <= 0.1f) v = value;
        co_await NextFrame();
    }
}

void GameUIController::SlamDunkSliderEffect(bool on) {
    for (SceneObject* o : slamDunkSliderParticles) o->SetActive(on);
    for (platform::Animator* a : slamDunkSliderAnims) a->SetBool(Config::animatorBlink, on);
}

void GameUIController::DunkingActiveDeactive(bool active) {
    if (slamDunkBar) slamDunkBar->SetActive(active);
}

}  // namespace hr
