// The precompiled headers' owners compile their header only (PrecompiledHeaders.cmake).
