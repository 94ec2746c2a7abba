# Draws the program's icon: the letter V of the bundled simplex font,
# rendered to SVG by vellumark-cli, as a light stroke on a rounded tile.
# Run as: cmake -DCLI=... -DFONT=... -DOUT=... -P MakeIcon.cmake
execute_process(
  COMMAND ${CLI} render ${FONT} --shape 86 -o ${OUT}.drawn.svg --size 48x48 --height 9.525 --origin 8,42
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vellumark-cli render failed: ${result}")
endif()
file(READ ${OUT}.drawn.svg svg)
file(REMOVE ${OUT}.drawn.svg)
string(REGEX REPLACE "<rect [^>]*/>" "<rect x=\"2\" y=\"2\" width=\"44\" height=\"44\" rx=\"8\" fill=\"#2E4A6B\"/>" svg "${svg}")
string(REPLACE "stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"square\""
               "stroke=\"#F2E6C9\" stroke-width=\"4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"" svg "${svg}")
if(NOT svg MATCHES "<path d=\"M[^\"]+\"" OR NOT svg MATCHES "rx=\"8\"" OR NOT svg MATCHES "stroke-width=\"4\"")
  message(FATAL_ERROR "the rendered glyph does not have the expected form")
endif()
file(WRITE ${OUT} "${svg}")
