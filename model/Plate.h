#pragma once

#include <vector>

// One halftone plate as the operator gives it: its screen density and its dot
// gain, both in percent.  The calculations take plates as a list; the main
// window's two plates and tessellon-calc's four values are one such list.
namespace model {

struct Plate {
    double density = 0;
    double dotGain = 0;
};

using Plates = std::vector<Plate>;

} // namespace model
