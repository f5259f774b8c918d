/*
 * Defines each setting global with its default value; these values stand until a loaded
 * configuration key replaces them.
 */
#include "core/EngineSettings.h"

bool r_debug = false;
bool r_debug_physics = false;
bool r_show_fps = false;
bool r_sw_skinning = false;
bool r_advanced_shading = false;
bool r_particle_rain = true;
int r_particle_rain_size = 10000;
float r_anisotropic_filtering = 1.0f;
int r_abt_render_mode = 1;

float AnimationStep = 0.016f;

int k_action_forward = 119;
int k_action_back = 115;
int k_action_stafe_left = 97;
int k_action_stafe_right = 100;
int k_action_hit = 100;
