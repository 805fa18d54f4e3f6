# The hardening a Debian package is built with (what dpkg-buildflags gives):
# checked string and memory functions, stack protection, and a read-only
# relocation table bound at start-up. Linux builds only, and not the
# sanitizer build, whose own checks these would get in the way of.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE only works with the optimiser on.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
