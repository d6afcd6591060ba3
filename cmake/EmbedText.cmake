# cmake -DINPUT=<file> -DOUTPUT=<file> -P EmbedText.cmake
# Writes the text of INPUT to OUTPUT as one C++ raw string literal.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "R\"embedded(${text})embedded\"\n")
