#pragma once

#include "Humanoid.h"

// Hair, hats and clothing details that several figures share.
namespace tv::meshgen::wardrobe {

void ShortHair(Figure& f, Rgb hair);
void SlickedHair(Figure& f, Rgb hair);
void LongHair(Figure& f, Rgb hair);
void Ponytail(Figure& f, Rgb hair);
void BaldingHair(Figure& f, Rgb hair);  // grey sides and back, bare crown
void MessyHair(Figure& f, Rgb hair);
void Cap(Figure& f, Rgb cloth, Rgb hair);
void Helmet(Figure& f, Rgb steel);
void Hood(Figure& f, Rgb cloth);
void Backpack(Figure& f, Rgb bag, Rgb straps);

// A band around the torso at height y (belt, jacket hem); `grow` is added to width and depth.
void Band(Figure& f, Joint j, float y, float height, float grow, Rgb color);
// A thin strip lying on the front of the torso from y0 down to y1 at x (zip, tie, placket).
void FrontStrip(Figure& f, float x, float y0, float y1, float width, Rgb color, float proud = 0.004f);
// Open jacket fronts: a V of `inner` between lapels of `lapel`.
void OpenCollar(Figure& f, Rgb inner, Rgb lapel, float depthY);
// A ring around a limb near a joint (cuffs, boot tops, socks).
void Cuff(Figure& f, Joint j, glm::vec3 at, float radius, float height, Rgb color);
// Patches stuck on the torso front or back: stains, tears showing skin.
void Patch(Figure& f, float x, float y, float w, float h, bool front, Rgb color);

}  // namespace tv::meshgen::wardrobe
