# Turns the UTF-8 source of the credits into the 8-bit, CR LF text file the credits screen reads.
add_executable(credits_writer ${CMAKE_CURRENT_LIST_DIR}/credits_writer.cpp)
