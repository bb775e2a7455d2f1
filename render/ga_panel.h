/*
 * Declares the single call that draws the whole GA panel.
 */
#pragma once

/* Uses the values already in flightData and samples nothing itself. */
void drawGaPanel();
