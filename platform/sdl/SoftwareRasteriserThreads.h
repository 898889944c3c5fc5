#pragma once

namespace platform {

// Mesa's software OpenGL (llvmpipe, what SDL's renderer and our GL context
// run on where there is no GPU driver) starts one rasteriser thread per core
// and wakes them all for every frame. For 800 x 600 frames at the game's pace
// those wake-ups cost more than the drawing: on 15 cores the OpenGL path's
// main menu took 0.25 CPU seconds per second with them and 0.13 with four, the
// raster path's presentation 0.19 and 0.12. So a machine with more than four
// cores gets four, unless LP_NUM_THREADS already says otherwise; a GPU driver
// never reads it.
//
// Call at the start of main, before any other thread runs: setting the
// environment is not safe beside another thread reading it.
void limitSoftwareRasteriserThreads();

}  // namespace platform
