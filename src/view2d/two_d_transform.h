// Type numbers of the 2D transform parts and of the 2D drawing, text and
// control parts built on them. The transform parts share their shell with
// the 3D ones (order 3 instead of 4): view2d/transform_shell.h.
#pragma once

inline constexpr int TWODROTATE_TYPE = 89;
inline constexpr int TWODTRANSLATE_TYPE = 90;
inline constexpr int TWODSCALE_TYPE = 91;
inline constexpr int TWODCOMPRESS_TYPE = 92;
inline constexpr int TWODEXPAND_TYPE = 93;
inline constexpr int TWODREFERENCE_TYPE = 94;
inline constexpr int TWODTRANSFORM_TYPE = 154;

inline constexpr int TWODLABEL_TYPE = 12;
inline constexpr int TWODTEXT_TYPE = 223;
inline constexpr int TWODPARAGRAPH_TYPE = 340;
inline constexpr int TWODVECTOR_TYPE = 17;
inline constexpr int TWODPOINT_TYPE = 18;
inline constexpr int TWODAXIS_TYPE = 19;
inline constexpr int TWODPOLY_TYPE = 182;
inline constexpr int TWODBEZIER_TYPE = 339;

// Grads to radians: a full turn is 400 grads.
inline constexpr double TWOD_GRADS_PER_RADIAN = 200.0 / 3.14159265358979323846;
