#pragma once
// Renders sound recipes into clips. A decaying layer rings out to silence by its end (its decay is
// lowered by what would be left of it there), and every layer ends with a short fade, so no sound
// is cut off or clicks; noise comes from a fixed seed per layer, so a recipe always renders to the
// same samples.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace rs {

class Synthesizer {
  public:
    static constexpr float kLongestSound = 10.0f;  // seconds
    static constexpr float kEndFade = 0.004f;      // seconds

    // The recipe's sound at `sampleRate`. A recipe with a fault (no layers, a layer of no length,
    // a pitch or peak that is not positive, a sound longer than kLongestSound) renders to an
    // empty clip, and the fault is logged under `name`.
    static AudioClip Render(const SoundRecipe& recipe, int sampleRate, const std::string& name = "sound");

    // The recipe's fault in words, or "" when it has none.
    static std::string Fault(const SoundRecipe& recipe);
};

}  // namespace rs
