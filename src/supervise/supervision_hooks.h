#pragma once
// The supervision's answers to the calls the keys and the output make up
// into it (input/layer_hooks.h).

// Fills in every hook; the kit's start-up and the tests' kit session call it.
void HookSupervision();
