/*
 * Draws the GA panel from flightData, scaled inside its own matrix push.
 */
#pragma once

void drawGaPanel();
