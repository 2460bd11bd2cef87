// The printf-format check for our own variadic functions.
#ifndef PLATFORM_PRINTF_FORMAT_H_
#define PLATFORM_PRINTF_FORMAT_H_

// GCC needs gnu_printf so mingw checks the C99 formats we use; clang knows
// only printf.
#if defined(__clang__)
#define VERILUNE_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define VERILUNE_PRINTF(f, a) __attribute__((format(gnu_printf, f, a)))
#endif

#endif  // PLATFORM_PRINTF_FORMAT_H_
