# Puts the module's JavaScript, its WebAssembly inside, and the texts made
# from the type table into the page:
#   cmake -DTEMPLATE=index.html.in -DSCRIPT=module.js -DTEXTS=page_texts.cmake
#         -DVERSION=x.y.z -DOUTPUT=beangen.html -P inline.cmake
file(READ "${SCRIPT}" SCRIPT)
if(SCRIPT MATCHES "</script")
  message(FATAL_ERROR "${SCRIPT} holds </script, which would end the page's script")
endif()
include("${TEXTS}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
