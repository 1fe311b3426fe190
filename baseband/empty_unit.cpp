// Keeps an object library that has no sources of its own yet buildable.
