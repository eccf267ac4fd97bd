// SPDX-License-Identifier: GPL-3.0-or-later
// The portable program runs on glibc 2.34 and later (SteamOS 3.4.4 among them). glibc 2.35 gave
// hypot a symbol version of its own, which a program linked against a later glibc asks for, and an
// older glibc then refuses the whole program. Every call, Qt's too (the link wraps them all), goes
// to the hypot that every glibc has.
__asm__(".symver velandor_any_glibc_hypot, hypot@GLIBC_2.2.5");
extern "C" double velandor_any_glibc_hypot(double x, double y);

extern "C" double __wrap_hypot(double x, double y) {
    return velandor_any_glibc_hypot(x, y);
}
