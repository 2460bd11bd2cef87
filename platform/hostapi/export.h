// Marks the symbols a module exports; everything else is hidden by default.
#ifndef PLATFORM_HOSTAPI_EXPORT_H_
#define PLATFORM_HOSTAPI_EXPORT_H_

#if defined(_WIN32)
#define HOSTAPI_EXPORT __declspec(dllexport)
#else
#define HOSTAPI_EXPORT __attribute__((visibility("default")))
#endif

#endif  // PLATFORM_HOSTAPI_EXPORT_H_
