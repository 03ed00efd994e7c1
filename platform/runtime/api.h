#pragma once
// Symbol visibility of the platform libraries. Packages are compiled with
// -fvisibility=hidden; the platform's classes and functions keep default visibility so
// that a package links against the one copy in the shared library (one registry, one
// application object, one type identity per exception class).
#define NRV_API __attribute__((visibility("default")))
