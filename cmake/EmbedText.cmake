# Writes a text file into a C++ source as one string constant.
# Called as: cmake -DIN=... -DOUT=... -DNAME=... -P EmbedText.cmake
file(READ "${IN}" text)
string(FIND "${text}" ")kvtekst\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} holds the closing mark of the string")
endif()
file(WRITE "${OUT}.tmp" "// Made from ${IN} by EmbedText.cmake.\n"
                         "extern const char* const ${NAME};\n"
                         "const char* const ${NAME} = R\"kvtekst(${text})kvtekst\";\n")
file(RENAME "${OUT}.tmp" "${OUT}")
