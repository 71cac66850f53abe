// A seam for tessellon-calc's failure tests: linked with
// --wrap=<the analysis' symbol>, every call of model::analyseRegistration from
// outside the model comes here first.  A few first tints throw what the
// program's own code never throws, so a test can make one row of a batch fail
// on whichever thread computes it; every other row is analysed as usual.
#include "model/Registration.h"

#include <new>
#include <stdexcept>

model::RegistrationAnalysis realAnalyseRegistration(const model::RegistrationRequest& request) asm(
    "__real__ZN5model19analyseRegistrationERKNS_19RegistrationRequestE");
model::RegistrationAnalysis wrappedAnalyseRegistration(const model::RegistrationRequest& request) asm(
    "__wrap__ZN5model19analyseRegistrationERKNS_19RegistrationRequestE");

model::RegistrationAnalysis wrappedAnalyseRegistration(const model::RegistrationRequest& request)
{
    if (request.tint1 == 13.25)
        throw 13; // no std::exception at all
    if (request.tint1 == 14.25)
        throw std::runtime_error("the row's own failure");
    if (request.tint1 == 15.25)
        throw std::bad_alloc();
    return realAnalyseRegistration(request);
}
