#ifndef TARNHAL_CORE_ENGINESETTINGS_H
#define TARNHAL_CORE_ENGINESETTINGS_H

// Engine settings: plain globals named after their configuration keys, written
// by SceneManager::Load from the "SceneManager" node (and the top-level keys of
// required and switched-to scene files) and read directly wherever they
// matter. A missing key keeps the current value, so the initial values below
// are the defaults.

extern bool r_debug;                  // GUI elements draw debug frames
extern bool r_debug_physics;          // physics debug drawing; F2 toggles it
extern bool r_show_fps;               // kept; nothing shows it
extern bool r_sw_skinning;            // kept; nothing uses it
extern bool r_advanced_shading;       // off without GL_ARB_fragment_program
extern bool r_particle_rain;          // off without GL_ARB_fragment_program
extern int r_particle_rain_size;      // rain particle count (10000)
extern float r_anisotropic_filtering; // 1 = off; read only when MaxAnisotropy > 1
extern int r_abt_render_mode;         // 0 "VAR", 1 "VBO" (default), 2 "LIST"

// Seconds between skeletal animation updates: 1 / "r_animation_hz", 0.016 by
// default. A rate of 0 or less keeps the current step.
extern float AnimationStep;

// SDL 1.2 key codes of the five actions, from "k_action_forward",
// "k_action_back", "k_action_stafe_left", "k_action_stafe_right" and
// "k_action_hit" (key names of KeyNameTable).
extern int k_action_forward;     // 119 "w"
extern int k_action_back;        // 115 "s"
extern int k_action_stafe_left;  // 97 "a"
extern int k_action_stafe_right; // 100 "d"
extern int k_action_hit;         // 100 "d"

#endif
