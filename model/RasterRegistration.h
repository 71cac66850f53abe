#pragma once

#include "model/Registration.h"

namespace model {

// The raster path of the analysis, for any request (round dots below 78.5 %
// included, which analyseRegistration computes in closed form): both plates'
// dots rasterised on the map's grid, their overlap at every offset by FFT.
// The request must have passed analyseRegistration's checks; gridSize is
// rounded as there.
RegistrationAnalysis analyseRegistrationByRaster(const RegistrationRequest& request);

} // namespace model
