#pragma once

#include "model/AnalysisSettings.h"
#include "model/Calculation.h"
#include "model/Figures.h"
#include "model/Registration.h"

#include <vector>

// Where each figure of a result is computed: one line per figure in the
// tables of AnalysisFigures.cpp, whose order is the order the figures are
// reported in.  The figures of a pair of plates as the main window works them
// out, of their registration analysis, of two printed tints, and of the
// registration window's analysis.
namespace model {

// The main window's figures for its two plates: the plates as read, the
// effective coverages, minimum, average, maximum, the mean under random
// registration and the grey level of each swatch, held to 0..255.
Figures plateFigures(const Calculation& calculation);
// The same, taking the plates from a calculation no longer needed.
Figures plateFigures(Calculation&& calculation);

// Adds the registration analysis of plates to their figures: the shape, its
// own extremes, the percentiles, the rank of the main window's average and
// the figures under a normal register error.
void addRegistration(Figures& figures, const RegistrationAnalysis& analysis,
                     const AnalysisSettings& settings);

// Two printed tints analysed directly: the tints, the shape, the extremes over
// all offsets as minimum and maximum, the mean, the percentiles and the
// figures under a normal register error.
Figures tintFigures(const RegistrationAnalysis& analysis, const AnalysisSettings& settings);

// The registration window's analysis: of the main window's plates, or of
// tints typed into it (`plates` empty).  What its clipboard, CSV and report
// hold, in that order: the plates as entered, the tints analysed, the shape
// and settings, the reference figures, then the analysis as the window lists
// it.
Figures windowFigures(const CoverageResult& coverage, const Plates& plates,
                      const RegistrationAnalysis& analysis, const AnalysisSettings& settings,
                      bool tintsTyped);

// The figures each result holds, in their order: tessellon-calc's columns.
std::vector<Figure> plateFigureOrder();
std::vector<Figure> registrationFigureOrder();
std::vector<Figure> tintFigureOrder();

} // namespace model
