// Colour arithmetic of the owner-drawn picture lists (the language and plug-in
// choosers): mixing two colours, how far apart two colours look, and pushing a
// colour away from its background until it stands out.
//
// Distances are measured in a weighted colour space (red 3 : green 6 : blue 1,
// scaled so a full channel measures 195, 390 and 65): black to white is about
// 441. The distance of a colour from black is its brightness.
#pragma once
#include "vcl/Color.h"

// Weight is the share of A: in percent below 100, in tenths of a percent from 100
// (165 is 16.5 %). System colours are resolved first; every channel is kept in
// 0..255 whatever the weight.
TColor Blend(TColor a, TColor b, int weight);

// Both colours plain (no system colours).
float ColourDistance(TColor a, TColor b);

// The distance a colour needs from a background of this brightness: the minimum
// on a bright background, up to twice it on a dark one.
float ContrastThreshold(float minDistance, float brightness);

// Whether Color lies strictly farther than MinDistance from Background; with Adjust
// the minimum grows on dark backgrounds (ContrastThreshold).
bool HasContrast(TColor color, TColor background, bool adjust, float minDistance);

// Moves Color along the line through it from black (darkening) or white
// (lightening) to the point at the needed distance from Background, on the side
// where there is room. Both colours plain.
void ShiftForContrast(TColor& color, TColor background, float minDistance);

// Resolves system colours in both and shifts Color only when it does not already
// stand out from Background.
void EnsureContrast(TColor& color, TColor background, int minDistance);
