/*
 * Declares the one call that draws the Glass panel.
 */
#pragma once

void drawGlassPanel();
