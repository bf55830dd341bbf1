#pragma once
// [SECTION] Math that gives the same bits everywhere
// The C library's sin, cos, atan2, exp, log and pow are accurate, but not
// the same to the last bit from one library to the next: glibc on the
// desktop and musl in the browser build disagree on one value in a few
// thousand, and a replay recorded on one drifts on the other. Everything
// that feeds the game's state goes through these instead. They are built
// only from + - * / and sqrt, which IEEE 754 rounds the same on every
// machine, in a fixed order (the build never fuses a multiply and an add:
// -ffp-contract=off), so the same arguments give the same bits on every
// platform. They are within a few units in the last place of the exact
// value (tests/engine/det_math_test.cpp holds them to the C library's).
//
// Drawing-only and sound-only code may keep the C library's functions:
// nothing of the game's state depends on them.
namespace zk::det {

double sin(double x);
double cos(double x);
double tan(double x);
// The angle of (x, y) in radians, -pi..pi, as std::atan2 (y first).
double atan2(double y, double x);
double atan(double x);
double exp(double x);
double exp2(double x);
double log(double x);
double pow(double x, double y);
double hypot(double x, double y);
double tanh(double x);

}  // namespace zk::det
