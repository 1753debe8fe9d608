# Warnings every target of ours compiles with.
add_library(turnavi_warnings INTERFACE)
target_compile_options(turnavi_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough)
