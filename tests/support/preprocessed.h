// The algorithm's inputs as a real frame has them: a simulated camera, pre-processed on the stand-in's current tuning.
#pragma once

#include <memory>

#include "preproc/preproc.h"
#include "simulated_camera.h"

namespace quelmar::test {

// Pre-processing is initialised and no frame has run. The log is off and the case is the normal one; change `log`,
// `frame` and `camera` freely between frames. About 220 KB.
struct preprocessed {
    explicit preprocessed(const simulated::settings& settings = {});

    // Exposes the scene and pre-processes the frame.
    void next_frame(const simulated::scene& scene = {});
    // Pre-processes the camera's items as they are now.
    void preprocess();

    std::unique_ptr<simulated::camera> camera;
    log_context log{};
    case_info frame{};
    if3_preproc_state state{};
    alg2_input_set inputs{};
};

}  // namespace quelmar::test
