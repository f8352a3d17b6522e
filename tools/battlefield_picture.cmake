# Draws one frame of the sample battlefield through the OpenGL device under SDL's offscreen driver
# and writes it as a PNG file, to look at; run from the game folder.
add_executable(battlefield_picture ${CMAKE_CURRENT_LIST_DIR}/battlefield_picture.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp)
target_link_libraries(battlefield_picture PRIVATE scene effects)
