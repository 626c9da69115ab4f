// The COM run time, through which the audio devices are found.
#pragma once

namespace qxdsp::platform {

// Joins the calling thread to the multithreaded apartment for good, unless it is in an apartment already.
void InitializeCom();

}  // namespace qxdsp::platform
