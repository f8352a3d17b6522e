# Plays the sample games described in content/replays/intro and writes their replays.
add_executable(intro_replay_writer ${CMAKE_CURRENT_LIST_DIR}/intro_replay_writer.cpp)
target_link_libraries(intro_replay_writer PRIVATE script)
