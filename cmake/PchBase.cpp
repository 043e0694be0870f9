// The translation unit that compiles the shared precompiled headers (see
// ox_precompiled_headers in OxModules.cmake); it has no code of its own.
