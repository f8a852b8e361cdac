# Flags every target of ours shares: link quelvar_warnings.
add_library(quelvar_warnings INTERFACE)
target_compile_options(quelvar_warnings INTERFACE -Wall -Wextra)
